#pragma once

#include "support/FirmDatabases.h"

#include "takeover/Frm_Structura_Fisiere.h"
#include "takeover/logic/ImportModelRecords.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include "core/AppPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace tarvix::test {

// One column row of a model as the editor's grid stores it.
struct ModelColumnRow {
    int number = 1;
    QString table;
    QString field;
    QString format;
    int header = 0;
};

// The shipped files the model windows read (the combo item files, the help page) copied into
// the test's installation.
inline void copyModelWindowFiles()
{
    const QString data = QFileInfo(QFINDTESTDATA("../../data/System/Help.htm")).absolutePath();
    QDir().mkpath(AppPaths::systemPath(QStringLiteral("ComboBox")));
    QFile::copy(data + QStringLiteral("/Help.htm"), AppPaths::systemPath(QStringLiteral("Help.htm")));
    const QDir combos(data + QStringLiteral("/ComboBox"));
    for (const QString& file : combos.entryList(QDir::Files))
        QFile::copy(combos.filePath(file), AppPaths::systemPath(QStringLiteral("ComboBox/") + file));
}

// Stores a delimited-text model through the editor's record sets, as the editor stores what its
// boxes and grid hold.
inline void storeTextModelIn(const db::Database& firm, const QString& name, const QString& destination,
                             const QString& delimiter, const QList<ModelColumnRow>& rows)
{
    using MR = takeover::ImportModelRecords;
    MR records = MR::open(firm, takeover::ModelSelection::named(name));
    records.addNewModel();
    db::RecordSet& header = *records.header;
    header.setValue(MR::NumeStructura, name);
    header.setValue(MR::Destinatia, destination);
    header.setValue(MR::TipFisier, QStringLiteral("TEXT"));
    header.setValue(MR::Structura, QStringLiteral("DELIMITATA"));
    header.setValue(MR::Delimitator, delimiter);
    header.setValue(MR::FormatNr, QStringLiteral("RO"));
    header.update();
    records = MR::open(firm, takeover::ModelSelection::named(name));
    for (const ModelColumnRow& row : rows) {
        db::RecordSet& columns = *records.columns;
        columns.addNew();
        columns.setValue(MR::NumarColoana, row.number);
        columns.setValue(MR::Antet, row.header);
        columns.setValue(MR::TabelDestinatie, row.table);
        columns.setValue(MR::DestColumnName, row.field);
        columns.setValue(MR::Format, row.format);
        columns.setValue(MR::Grup, 0);
        columns.update();
    }
}

// A firm with its common database, every message answered by a script, the windows closed at
// the end.
struct ModelWindows {
    explicit ModelWindows(db::Engine engine, QList<ui::MessageBox::ScriptedAnswer> answers = {}) : f(engine)
    {
        copyModelWindowFiles();
        ui::MessageBox::installScript(answers);
    }
    ~ModelWindows()
    {
        ui::WindowRegistry::instance().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::MessageBox::removeScript();
    }

    // Stores a delimited-text model through the editor's record sets (storeTextModelIn).
    void storeTextModel(const QString& name, const QString& destination, const QString& delimiter,
                        const QList<ModelColumnRow>& rows) const
    {
        storeTextModelIn(f.firm, name, destination, delimiter, rows);
    }
    int count(const QString& sql, const QVariantList& params = {}) const { return f.firm.scalar(sql, params).toInt(); }

    FirmDatabases f;
};

// The editor opened for a new model or on a stored one, its controls at hand.
struct ModelEditor {
    explicit ModelEditor(EditorMode mode, const QString& model = {})
    {
        window = qobject_cast<Frm_Structura_Fisiere*>(
            ui::WindowRegistry::instance().open(ImportModelEditorRequest{mode, model}));
        if (window)
            grid = window->findChild<ui::DataGrid*>(QStringLiteral("ListaTabel"));
    }
    template <class W = QWidget>
    W* control(const char* name) const
    {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    // Types into a box (a combo box's own line) and leaves it.
    void type(const char* name, const QString& text) const
    {
        QWidget* box = control(name);
        auto* line = qobject_cast<QLineEdit*>(box);
        if (!line)
            line = qobject_cast<QComboBox*>(box)->lineEdit();
        line->selectAll();
        QTest::keyClicks(line, text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    void enterGrid() const
    {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(grid, &in);
    }
    bool shown(const char* name) const { return control(name)->isVisibleTo(window); }

    QPointer<Frm_Structura_Fisiere> window;
    ui::DataGrid* grid = nullptr;
};

// A new model of that destination, delimited text, entered into its grid.
inline bool newTextModel(const ModelEditor& e, const QString& name, const QString& destination)
{
    e.type("NumeSalvare", name);
    e.type("ModPreluare", destination);
    e.type("TipFisier", QStringLiteral("TEXT"));
    e.type("Structura", QStringLiteral("DELIMITATA"));
    e.type("Delimitator", QStringLiteral(";"));
    e.enterGrid();
    return e.grid->isVisibleTo(e.window);
}

} // namespace tarvix::test
