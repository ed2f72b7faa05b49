// Prints a QString in a test's failure message as its text in quotes (GoogleTest finds PrintTo
// beside the type's namespace, and QString lives in the global one).
#pragma once

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
