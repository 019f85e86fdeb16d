// The payment terms file: code, name and days of each term, in a grid.
#pragma once

#include "receivables/ui/referencegridform.h"

class TfmTerms : public ReferenceGridForm {
    Q_OBJECT
public:
    explicit TfmTerms(ShellServices services, QWidget *parent = nullptr);
};
