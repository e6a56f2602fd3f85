/*
 * Each field reads and writes through its dataset at its column index, so a value always comes
 * from the dataset's current record, or from the edit buffer while editing. The typed getters turn
 * Null or Empty into 0, 0.0 or false. setAsString converts text by the field's type name. Text,
 * DisplayText and setText go through the hooks when they are set, and otherwise fall back to
 * AsString and setAsString. redefine lets one field object carry over to a newly opened packet.
 */
#include "platform/rpc/TField.h"

#include "platform/rpc/TClientDataSet.h"

namespace vyk {

TField::TField(TClientDataSet& dataSet, int index, std::string name, std::string dataType, int size,
               std::string displayLabel)
    : dataSet_(dataSet), index_(index), name_(std::move(name)), type_(std::move(dataType)), size_(size),
      displayLabel_(std::move(displayLabel))
{
}

void TField::setDisplayLabel(std::string label)
{
    displayLabel_ = std::move(label);
    // From here on redefine keeps this label instead of taking the one a reopened packet brings.
    labelChanged_ = true;
}

void TField::redefine(int index, std::string dataType, int size, std::string displayLabel)
{
    index_ = index;
    type_ = std::move(dataType);
    size_ = size;
    // A label set by the program wins; a label that came from the previous packet is replaced.
    if (!labelChanged_)
        displayLabel_ = std::move(displayLabel);
}

const Variant& TField::Value() const { return dataSet_.valueAt(index_); }

void TField::setValue(Variant value) { dataSet_.setValueAt(index_, std::move(value)); }

bool TField::IsNull() const
{
    const Variant& v = Value();
    // Both Null and Empty count as no value, so the typed getters below give 0, 0.0 or false for
    // either.
    return v.isNull() || v.isEmpty();
}

std::string TField::AsString() const { return VarToStr(Value()); }

std::int32_t TField::AsInteger() const { return IsNull() ? 0 : Value().toInt(); }

double TField::AsFloat() const { return IsNull() ? 0.0 : Value().toDouble(); }

bool TField::AsBoolean() const { return !IsNull() && Value().toBool(); }

void TField::setAsString(const std::string& text)
{
    // Text and blob fields store the text as it is, so an empty text stays an empty string here
    // and never becomes Null.
    if (type_ == "string" || type_ == "blob") {
        setValue(text);
        return;
    }
    if (text.empty()) {
        setValue(Variant::null());
        return;
    }
    // The conversion is Variant's own; for example "42" in an integer field stores the integer 42,
    // and any type name not listed below stores the text unchanged.
    const Variant v(text);
    if (type_ == "integer")
        setValue(v.toInt());
    else if (type_ == "int64")
        setValue(v.toInt64());
    else if (type_ == "float")
        setValue(v.toDouble());
    else if (type_ == "boolean")
        setValue(v.toBool());
    else if (type_ == "date")
        setValue(v.toDate());
    else
        setValue(text);
}

std::string TField::textFor(bool displayText) const
{
    if (!OnGetText)
        return AsString();
    std::string text;
    // The handler gets an empty string; whatever it leaves there is the result, even when it
    // leaves it empty.
    OnGetText(*this, text, displayText);
    return text;
}

std::string TField::Text() const { return textFor(false); }

std::string TField::DisplayText() const { return textFor(true); }

void TField::setText(const std::string& text)
{
    if (OnSetText)
        OnSetText(*this, text);
    else
        setAsString(text);
}

}  // namespace vyk
