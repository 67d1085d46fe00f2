#pragma once

#include <QString>

#include <functional>

namespace tarvix::takeover {

// How a take-over ended. `written` only when the header and every buffer row were stored;
// otherwise nothing was (the run is one transaction) and `message` tells why, naming the
// buffer row (from 1) when a row failed.
struct TakeOverOutcome {
    bool written = false;
    bool documentExists = false;
    QString message; // "OK :  <number> din : <date>" or the refusal
    int failedRow = 0;
    int lines = 0;
    int newArticles = 0;
};

// Progress texts for the window's message line.
using TakeOverProgress = std::function<void(const QString&)>;

// The final and refusal texts of both take-overs.
QString takeOverDoneText(const QString& number, const QString& date);
QString documentExistsText(const QString& number, const QString& date);

} // namespace tarvix::takeover
