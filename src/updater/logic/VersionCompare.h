#pragma once

#include <QString>

namespace tarvix::updater {

// Versions are dot-separated whole numbers ("3.0.0.10"). They compare part by part as numbers,
// a missing part counting as 0: 3.0.0.10 is newer than 3.0.0.9, 3.1 equals 3.1.0.0.
// Returns 1 when `first` is newer, -1 when older, 0 when equal. A text that is not such a
// version (empty, a blank part, a letter) is no version: it is older than any version, and two
// of them are equal.
int compareVersions(const QString& first, const QString& second);
// Whether the text is a version in the sense above.
bool isVersion(const QString& text);

// A program file's version stands in a marker file beside it, <program>.version, holding
// major.minor.revision; a program without a marker (or with an unreadable one) has no version.
QString versionMarkerPath(const QString& programFile);
QString readVersionMarker(const QString& programFile);
// Writes the marker of `programFile` (throws FileError when it cannot).
void writeVersionMarker(const QString& programFile, const QString& version);
// The version a program file carries inside it (every program of this build does, after the
// text "TARVIX-VERSIUNE-PROGRAM="), or empty for a file without one.
QString readEmbeddedVersion(const QString& programFile);
// The installed program's version: the newer of its marker and the version it carries, so that
// a lost marker never makes it look older than it is.
QString installedProgramVersion(const QString& programFile);
// The newer of two versions (a text that is no version counts as older than any).
QString newerVersion(const QString& a, const QString& b);

// This build's version as the marker holds it: major.minor.revision ("3.0.0"), never the
// "3.00" display text, which reads as another number under the numeric rule.
QString buildVersionMarker();

// Compares the versions of two program files by their markers: 1 when the first is newer,
// -1 when older, 0 otherwise. A second file without a version is older than a first one with
// a version (an installed program without a version is replaced); a first file without a
// version is never newer (a package program without one leaves the installed program alone).
int CompareFileVersions(const QString& first, const QString& second);

} // namespace tarvix::updater
