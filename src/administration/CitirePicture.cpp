#include "CitirePicture.h"

#include "administration/logic/FirmRecordStore.h"
#include "database/DbError.h"
#include "widgets/MessageBox.h"

#include <QFile>
#include <QImageReader>

namespace tarvix::admin {

QImage CitirePicture::LoadLetterhead(const db::Database& common, const QString& fiscalCode)
{
    try {
        const QByteArray bytes = FirmRecordStore::letterhead(common, fiscalCode);
        return bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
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
        if (!FirmRecordStore::storeLetterhead(common, fiscalCode, bytes))
            return fail(QStringLiteral("Nu exista firma cu codul fiscal %1.").arg(fiscalCode));
    } catch (const db::DbError& e) {
        return fail(e.message());
    }
    return true;
}

} // namespace tarvix::admin
