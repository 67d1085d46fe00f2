#pragma once

#include "database/Database.h"

#include <QString>

namespace tarvix::test {

// An article as the general reference editor stores a raw material ("Materii Prime") or a
// finished product ("Produse Finite"): its group set by the table, its customs code completed
// to eleven characters (ReferenceTableRules::NormalizeTariffCode).
enum class ArticleGroup { RawMaterial, FinishedProduct };
void addArticle(const db::Database& firm, ArticleGroup group, const QString& code, const QString& name,
                const QString& unit, const QString& tariffCode);

// A unit of an article as the units editor stores it (ArticleUnits' record set), refused as the
// editor refuses it (ReferenceTableRules::unitRefusal): ratio base units make one unit.
void addArticleUnit(const db::Database& firm, const QString& article, const QString& unit, bool base,
                    const QString& ratio);

// The net weight of one base unit of an article, as the article editor stores it.
void setArticleNetWeight(const db::Database& firm, const QString& article, const QString& weight);

// An article as stored: its Romanian and English names, unit, customs code and group joined by
// "|", or "-" when there is no such article.
QString storedArticle(const db::Database& firm, const QString& code);

} // namespace tarvix::test
