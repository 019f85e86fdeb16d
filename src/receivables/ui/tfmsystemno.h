// The system numbers window: the next number of each of the fourteen document series in the
// counter record, made with its first values when there is none. Closing stores a new record
// without asking and asks "SaveRecord" for a changed one (No drops the changes).
#pragma once

#include "receivables/ui/singlerecordform.h"

class TfmSystemNo : public SingleRecordForm {
    Q_OBJECT
public:
    explicit TfmSystemNo(ShellServices services, QWidget *parent = nullptr);

protected:
    bool closeRecord() override;
};
