#pragma once

#include "takeover/logic/BufferRecordset.h"
#include "takeover/logic/BufferTakeOverRequest.h"

#include "firmui/FirmWindow.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace tarvix::ui {
class CommandButton;
class DataGrid;
class LookupCombo;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix {

// "Preluare Date Externe": reads an external file by an import model of one destination into
// the buffer and shows its rows. The chosen model fills the file box (when empty) with its
// usual file and, for a workbook, the sheet box with its sheet; "Citeste Date" reads the file
// anew into an empty buffer. Values changed in the grid stay in the buffer: the user's file is
// never written. After a text reading a label tells the encoding its bytes were read in.
// "Preluare Date" hands the buffer to the take-over window of the model's
// destination. The buffer belongs to the window and goes with it.
class Frm_Preluare_Tampon : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = BufferTakeOverRequest;

    explicit Frm_Preluare_Tampon(QWidget* parent = nullptr);
    ~Frm_Preluare_Tampon() override;

    // Lists the models of the request's destination (every model for none).
    void apply(const Request& request);

    // The rows read last; empty before the first reading and after a failed one.
    db::RecordSet* buffer() const { return m_buffer.get(); }
    // The chosen model's name.
    QString modelName() const;

    // Leaving the model list: the chosen model's values go into the hidden boxes, its usual
    // file into an empty file box, its sheet into an empty sheet box of a workbook.
    void modelChosen();
    // "Citeste Date".
    void readFile();
    // "Preluare Date": the take-over window of the model's destination, opened with the model
    // and the buffer; nullptr when nothing was handed over.
    QWidget* takeOver();

private:
    void browse();
    void showBuffer(bool textReading);

    ui::LookupCombo* m_model = nullptr;
    QLineEdit* m_file = nullptr;
    QLabel* m_sheetLabel = nullptr;
    QLineEdit* m_sheet = nullptr;
    QList<QLineEdit*> m_values; // Col1 to Col10
    ui::DataGrid* m_grid = nullptr;
    ui::RecordSetModel* m_gridModel = nullptr;
    ui::CommandButton* m_takeOver = nullptr;
    QLabel* m_encoding = nullptr; // the encoding of a text reading
    takeover::BufferRecordset m_buffer;
    bool m_readOnly = false; // a text reading left the grid read-only
};

} // namespace tarvix
