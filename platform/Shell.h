#pragma once
// Opens a local file with the desktop's default program for it. Every outside open of the program
// (readme files, the about box's links) goes through this one opener, so that tests can replace it
// and never start a program.

#include <QString>
#include <functional>

namespace shell {

// Receives the path of the local file to open.
using Opener = std::function<void(const QString &path)>;

// Asks the desktop to open the file; the result is not examined and nothing is reported.
void open(const QString &path);

// Makes the given opener the one in use (an empty one: the desktop's again).
void setOpener(Opener opener);

} // namespace shell
