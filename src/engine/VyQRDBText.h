#pragma once

#include <functional>

#include "engine/TextControls.h"

// Data text with a print-time text type (0 none, 1 date, 2 percent, 3 Chinese amount,
// 4 asterisks, 5 dictionary). Setting the type calls the type-changed hook so that the owner
// can bind the matching on-print rule.
class TVyQRDBText : public TQRDBText {
    Q_OBJECT
    Q_PROPERTY(int TextType READ textType WRITE setTextType)
    Q_PROPERTY(QString DictionaryText READ dictionaryText WRITE setDictionaryText)
public:
    explicit TVyQRDBText(QObject* parent = nullptr) : TQRDBText(parent) {}
    int textType() const { return textType_; }
    void setTextType(int t);
    QString dictionaryText() const { return dictionaryText_; }
    void setDictionaryText(const QString& t) { dictionaryText_ = t; }

    std::function<void(TVyQRDBText*)> onTextTypeChanged;

private:
    int textType_ = 0;
    QString dictionaryText_;
};

