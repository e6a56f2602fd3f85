/*
 * Translates masks in the original notation into Qt input masks and maps texts between the two.
 * SplitEditMask splits off the save-literals and blank fields, and positionsOf gives one slot per
 * text position, literal or input place. Text and SetText use those slots to add or strip literals
 * against Qt's display text.
 */
#include "platform/vcl/Mask.h"

namespace {

bool isMaskChar(QChar c)
{
    return QStringLiteral("09LlAaCc#").contains(c);
}

// Mask directives that take no position in the text.
bool isDirective(QChar c)
{
    return c == QLatin1Char('!') || c == QLatin1Char('>') || c == QLatin1Char('<');
}

// Called only for mask characters: 0 and 9 swap because Qt's 9 requires a digit and its 0 allows
// one, and # maps to itself through the default.
QChar qtMaskCharOf(QChar c)
{
    switch (c.unicode()) {
    case '0': return QLatin1Char('9');
    case '9': return QLatin1Char('0');
    case 'L': return QLatin1Char('A');
    case 'l': return QLatin1Char('a');
    case 'A': return QLatin1Char('N');
    case 'a': return QLatin1Char('n');
    case 'C': return QLatin1Char('X');
    case 'c': return QLatin1Char('x');
    default: return QLatin1Char('#');
    }
}

// Each text position of the mask: the literal it holds, or a null QChar for an input place.
QList<QChar> positionsOf(const QString& mask)
{
    QList<QChar> pos;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // An escaped character is a literal even when it is a mask character; a lone trailing
        // backslash falls through and counts as a literal itself.
        if (c == QLatin1Char('\\') && i + 1 < mask.size())
            pos << mask.at(++i);
        else if (isMaskChar(c))
            pos << QChar();
        else if (!isDirective(c))
            pos << c;
    }
    return pos;
}

} // namespace

TEditMaskParts SplitEditMask(const QString& editMask)
{
    TEditMaskParts parts;
    parts.mask = editMask;
    // The two trailing fields are ";x;y": find them from the right, skipping escaped ";".
    const qsizetype last = editMask.lastIndexOf(QLatin1Char(';'));
    // A mask without two unescaped trailing fields is kept whole with the default fields, so
    // "99;0" is all mask.
    if (last < 1 || editMask.at(last - 1) == QLatin1Char('\\'))
        return parts;
    const qsizetype prev = editMask.lastIndexOf(QLatin1Char(';'), last - 1);
    if (prev < 0 || (prev > 0 && editMask.at(prev - 1) == QLatin1Char('\\')))
        return parts;
    // For "9999/99/99;1; " the save field is "1", the blank is a space and the mask is
    // "9999/99/99".
    const QString save = editMask.mid(prev + 1, last - prev - 1);
    const QString blank = editMask.mid(last + 1);
    parts.mask = editMask.left(prev);
    // Any save field other than "0", an empty one included, keeps literals.
    parts.saveLiterals = save != QLatin1String("0");
    // An empty blank field keeps the default '_'; only the first character of a longer one is
    // used.
    if (!blank.isEmpty())
        parts.blank = blank.at(0);
    return parts;
}

QString QtInputMaskOf(const QString& editMask)
{
    const TEditMaskParts parts = SplitEditMask(editMask);
    // An empty Qt mask removes any input mask from the line edit.
    if (parts.mask.isEmpty())
        return {};
    QString out;
    const QString& m = parts.mask;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        if (c == QLatin1Char('\\') && i + 1 < m.size()) {
            out += QLatin1Char('\\');
            out += m.at(++i);
        } else if (isMaskChar(c)) {
            out += qtMaskCharOf(c);
        } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            out += c;
        } else if (c != QLatin1Char('!')) {
            // A literal: escape it when Qt would read it as a mask character.
            if (QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}").contains(c))
                out += QLatin1Char('\\');
            out += c;
        }
    }
    // Qt reads the blank after ';'; "9999/99/99;1; " becomes "0000/00/00; ".
    return out + QLatin1Char(';') + parts.blank;
}

QString EmptyMaskText(const QString& editMask)
{
    const TEditMaskParts parts = SplitEditMask(editMask);
    QString text;
    for (QChar c : positionsOf(parts.mask)) {
        if (c.isNull())
            text += parts.blank;
        else if (parts.saveLiterals)
            text += c;
    }
    return text;
}

TMaskEdit::TMaskEdit(TComponent* owner, QWidget* parent) : TEdit(owner, parent) {}

void TMaskEdit::SetEditMask(const QString& mask)
{
    // The text is read under the old mask before it is replaced, so SetText can fit it into the
    // new positions.
    const QString typed = Text();
    editMask_ = mask;
    setInputMask(QtInputMaskOf(mask));
    SetText(typed);
}

QString TMaskEdit::Text() const
{
    if (editMask_.isEmpty())
        return text();
    const TEditMaskParts parts = SplitEditMask(editMask_);
    const QList<QChar> pos = positionsOf(parts.mask);
    const QString shown = displayText();
    QString out;
    for (qsizetype i = 0; i < pos.size(); ++i) {
        // Positions past the shown text count as blank.
        const QChar c = i < shown.size() ? shown.at(i) : parts.blank;
        // Literal places are skipped when literals are not saved; input places are copied as
        // shown, blanks included.
        if (!pos[i].isNull() && !parts.saveLiterals)
            continue;
        out += c;
    }
    return out;
}

void TMaskEdit::SetText(const QString& text)
{
    if (editMask_.isEmpty()) {
        setText(text);
        return;
    }
    // Qt expects the input characters only; a text holding the literals is stripped of them.
    const TEditMaskParts parts = SplitEditMask(editMask_);
    const QList<QChar> pos = positionsOf(parts.mask);
    QString input;
    // A text as long as the positions is taken to include literals even when the mask does not
    // save them: under "99-99;0;_", "12-34" has its '-' dropped, while "1234" goes in unchanged.
    const bool withLiterals = parts.saveLiterals || text.size() == pos.size();
    for (qsizetype i = 0, t = 0; t < text.size(); ++i) {
        if (withLiterals && i < pos.size() && !pos[i].isNull()) {
            // A literal missing from the text is passed over without using up a character, so
            // "1234" also fits "99-99;1;_".
            if (text.at(t) == pos[i])
                ++t;
            continue;
        }
        input += text.at(t++);
    }
    setText(input);
}
