#pragma once

#include "database/ResultSet.h"
#include "discharge/logic/GuaranteeCoverage.h"

#include <QComboBox>

#include <optional>

namespace tarvix {

// The guarantee letter drop-down: the rows of a letter list (SG_Nr, Cod_Fiscal, SG_Suma,
// SG_Data_Sfirsit, SG_Banca, SG_Comisionar, SG_Data), the letter number shown; the chosen
// letter's fiscal code, date and broker flag are read from its row.
class GuaranteeLetterPicker : public QComboBox {
    Q_OBJECT
public:
    explicit GuaranteeLetterPicker(QWidget* parent = nullptr);

    void setRows(const db::ResultSet& rows);
    const db::ResultSet& rows() const { return m_rows; }
    // The chosen letter; nullopt when none is chosen or its fiscal code or date is missing.
    std::optional<discharge::LetterKey> letter() const;
    bool brokersLetter() const;
    // Chooses the row whose number, fiscal code and date are the letter's.
    bool choose(const discharge::LetterKey& letter);

private:
    db::ResultSet m_rows;
};

} // namespace tarvix
