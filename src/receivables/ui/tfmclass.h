// The class file: customer classes, code and description, in a grid that deletes a row without asking.
#pragma once

#include "receivables/ui/referencegridform.h"

class TfmClass : public ReferenceGridForm {
    Q_OBJECT
public:
    explicit TfmClass(ShellServices services, QWidget *parent = nullptr);
};
