#include "SettingsCatalogue.h"

#include "SettingsBackend.h"

#include "core/AppPaths.h"

#include <QDir>

namespace tarvix::settings {

int SettingDefinition::typeCode() const
{
    return kind == SettingKind::Number ? SettingsValueType::Number : SettingsValueType::Text;
}

QString SettingsCatalogue::productKey()
{
    return QStringLiteral("Software\\Korlan\\Tarvix");
}

QString SettingsCatalogue::groupKey(const QString& group)
{
    return productKey() + QStringLiteral("\\Setari\\") + group;
}

QString SettingsCatalogue::vendorKey()
{
    return QStringLiteral("Software\\Korlan\\EU");
}

QStringList SettingsCatalogue::defaultGroupKeys()
{
    return {asyKey(), colourKey(), decimalKey(), miscKey()};
}

QString SettingsCatalogue::programFolder()
{
    return QDir::toNativeSeparators(AppPaths::dataFolder());
}

QString SettingsCatalogue::installFolder()
{
    return QDir::toNativeSeparators(AppPaths::programFolder());
}

QString SettingsCatalogue::defaultReportDefinitionPath()
{
    return QDir::toNativeSeparators(AppPaths::dataFolder() + QStringLiteral("/System/ReportDefinition/"));
}

QString SettingsCatalogue::defaultAsyPath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\ASY\\");
#else
    // The customs declaration software has no fixed drive here: a folder in the user's home.
    return QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/ASY/"));
#endif
}

QList<SettingDefinition> SettingsCatalogue::definitions()
{
    using K = SettingKind;
    const QString product = productKey();
    const QString server = serverKey();
    const QString asy = asyKey();
    const QString colours = colourKey();
    const QString decimals = decimalKey();
    const QString misc = miscKey();
    const QString vendor = vendorKey();
    const QString xxxxx = QStringLiteral("XXXXX");
    auto s = [](const char* text) { return QVariant(QString::fromUtf8(text)); };

    return {
        // Product key. Drepturi comes with the installation; UserName is written at login.
        // AppPath (the data folder) and InstallPath (the program's own folder) at every start.
        {product, QStringLiteral("Drepturi"), K::Flag, {}},
        {product, QStringLiteral("AppPath"), K::Text, programFolder()},
        {product, QStringLiteral("InstallPath"), K::Text, installFolder()},
        {product, QStringLiteral("UserName"), K::Text, {}},
        // Server: written by the server configuration, no defaults.
        {server, QStringLiteral("ServerName"), K::Text, {}},
        {server, QStringLiteral("DataBaseName"), K::Text, {}},
        {server, QStringLiteral("WinNTSecurity"), K::Flag, {}},
        // Customs declaration software.
        {asy, QStringLiteral("AsyPath"), K::Text, defaultAsyPath()},
        {asy, QStringLiteral("JudetCod"), K::Text, s("35")},
        {asy, QStringLiteral("CodScutire"), K::Text, s("074")},
        // Grid and menu colours, 0x00BBGGRR.
        {colours, QStringLiteral("EvenRowStyle_BackColor"), K::Number, 14737632},
        {colours, QStringLiteral("OddRowStyle_BackColor"), K::Number, 12648447},
        {colours, QStringLiteral("HighlightRowStyle_BackColor"), K::Number, 16711680},
        {colours, QStringLiteral("HighlightRowStyle_ForeColor"), K::Number, 16777215},
        {colours, QStringLiteral("Meniu_Color"), K::Number, 12648447},
        // Rounding decimals, texts holding whole numbers.
        {decimals, QStringLiteral("ZecRotCalcule"), K::Text, s("4")},
        {decimals, QStringLiteral("ZecRotLEI"), K::Text, s("0")},
        {decimals, QStringLiteral("ZecRotValuta"), K::Text, s("2")},
        {decimals, QStringLiteral("NrZecTaxare"), K::Text, s("0")},
        // Miscellaneous.
        {misc, QStringLiteral("UseRestrictii"), K::Flag, s("1")},
        {misc, QStringLiteral("VamaIntrare"), K::Text, s("873")},
        {misc, QStringLiteral("TermeneLaPornire"), K::Flag, s("1")},
        {misc, QStringLiteral("ReportDefinitionPath"), K::Text, defaultReportDefinitionPath()},
        {misc, QStringLiteral("Nume_1"), K::Text, xxxxx},
        {misc, QStringLiteral("Nume_2"), K::Text, xxxxx},
        {misc, QStringLiteral("Functie_1"), K::Text, xxxxx},
        {misc, QStringLiteral("Functie_2"), K::Text, xxxxx},
        {misc, QStringLiteral("ColetRovevLung"), K::Flag, s("0")},
        // The folder the parcel is copied to (the removable medium); none until the user chooses.
        {misc, QStringLiteral("ColetDestinatie"), K::Text, s("")},
        // The code page of every text file the program exchanges (CodePage::named).
        {misc, QStringLiteral("CodPagina"), K::Text, s("1250")},
        // The largest external file the import models read, in megabytes (1 to 4096).
        {misc, QStringLiteral("MarimeMaximaPreluareMB"), K::Text, s("64")},
        // Vendor contact block.
        {vendor, QStringLiteral("NumeFirma"), K::Text, s("Korlan Software SRL")},
        {vendor, QStringLiteral("Telefon"), K::Text, s("021 000 00 00")},
        {vendor, QStringLiteral("Email"), K::Text, s("contact@korlan.example")},
    };
}

QList<SettingDefinition> SettingsCatalogue::definitionsOf(const QString& keyPath)
{
    QList<SettingDefinition> result;
    for (const SettingDefinition& d : definitions()) {
        if (d.keyPath.compare(keyPath, Qt::CaseInsensitive) == 0)
            result << d;
    }
    return result;
}

std::optional<SettingDefinition> SettingsCatalogue::find(const QString& keyPath, const QString& valueName)
{
    for (const SettingDefinition& d : definitionsOf(keyPath)) {
        if (d.valueName.compare(valueName, Qt::CaseInsensitive) == 0)
            return d;
    }
    return std::nullopt;
}

} // namespace tarvix::settings
