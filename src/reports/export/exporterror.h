// A report file that could not be written, with the reason in English.
#pragma once

#include <QString>
#include <stdexcept>

class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString &text) : std::runtime_error(text.toStdString()) {}
};
