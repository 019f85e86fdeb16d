// The company information window: name, address, telephone and fax numbers, web site and e-mail
// of the company record. Changing them needs the Edit right of the company record; OK stores
// what was typed and closes.
#pragma once

#include "receivables/ui/singlerecordform.h"

class TfmCompany : public SingleRecordForm {
    Q_OBJECT
public:
    explicit TfmCompany(ShellServices services, QWidget *parent = nullptr);

protected:
    bool closeRecord() override { return postRecord(); }
};
