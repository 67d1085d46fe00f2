#include "CitirePicture.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/SchemaOwner.h"
#include "widgets/MessageBox.h"

#include <QFile>
#include <QImageReader>

namespace tarvix::admin {

QImage CitirePicture::LoadLetterhead(const db::Database& common, const QString& fiscalCode)
{
    try {
        // Read with the owner's rights: Firme may be a view or carry code of the owner's members.
        const db::SchemaOwner owner(common);
        const QVariant bytes = owner.scalar(QStringLiteral("SELECT Antet FROM Firme WHERE Cod_Fiscal = ?"), {fiscalCode});
        if (db::DbValue::isNull(bytes))
            return {};
        return QImage::fromData(owner.bytesOf(bytes));
    } catch (const db::DbError&) {
        return {};
    }
}

bool CitirePicture::StoreLetterhead(const db::Database& common, const QString& fiscalCode, const QString& path,
                                    QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QImageReader test(path);
    if (!test.canRead() || test.read().isNull()) {
        ui::MessageBox::show(QStringLiteral("Invalid Picture File!"), ui::MessageBox::titleError());
        if (error)
            error->clear();
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Fisierul %1 nu poate fi citit: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    try {
        const int changed = db::SchemaOwner(common).execAffected(QStringLiteral("UPDATE Firme SET Antet = ? WHERE Cod_Fiscal = ?"),
                                                {bytes, fiscalCode});
        if (changed != 1)
            return fail(QStringLiteral("Nu exista firma cu codul fiscal %1.").arg(fiscalCode));
    } catch (const db::DbError& e) {
        return fail(e.message());
    }
    return true;
}

} // namespace tarvix::admin
