#pragma once
// TMaskEdit: an edit with an input mask in the original notation, "mask;save literals;blank"
// ("9999/99/99;1; "). 0 and 9 take a digit (0 required), L/l a letter, A/a a letter or digit,
// C/c any character, # a digit or sign; other characters are literal separators kept in the text
// when the second field is 1; the blank character fills positions not yet typed.

#include "platform/vcl/StdCtrls.h"

// The parts of a mask in the original notation.
struct TEditMaskParts {
    QString mask;           // the mask proper, without the two trailing fields
    bool saveLiterals = true;
    QChar blank = QLatin1Char('_');
};

TEditMaskParts SplitEditMask(const QString& editMask);
// The equivalent Qt input mask ("" for an empty mask).
QString QtInputMaskOf(const QString& editMask);
// The text of an empty field under the mask: literals in place, blanks elsewhere (literals left
// out when the mask does not save them).
QString EmptyMaskText(const QString& editMask);

class TMaskEdit : public TEdit {
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    explicit TMaskEdit(TComponent* owner, QWidget* parent = nullptr);
    QString EditMask() const { return editMask_; }
    // The mask can change at run time; the text typed so far is kept where it fits.
    virtual void SetEditMask(const QString& mask);
    // With a mask: the text with literals (when saved) and blanks in the untyped places.
    QString Text() const override;
    void SetText(const QString& text) override;
    QString EmptyText() const { return EmptyMaskText(editMask_); }

private:
    QString editMask_;
};
