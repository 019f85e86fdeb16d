// The about box: the product title, its version and an OK button.
#pragma once

#include <QDialog>

class UiTexts;

class TAboutBox : public QDialog {
public:
    TAboutBox(UiTexts &texts, QWidget *parent = nullptr);
};
