// The payment methods file: code, name and the ledger account of each method, in a grid whose
// account column drops down the chart of accounts (code and name).
#pragma once

#include "receivables/ui/referencegridform.h"

class TfmMethod : public ReferenceGridForm {
    Q_OBJECT
public:
    explicit TfmMethod(ShellServices services, QWidget *parent = nullptr);
};
