#pragma once
// One column of a client dataset, reading and writing the dataset's current record.

#include "platform/Variant.h"

#include <functional>
#include <string>

namespace vyk {

class TClientDataSet;

class TField {
public:
    // Replaces the field's text for display (displayText true) or editing; text starts empty.
    using GetTextHandler = std::function<void(const TField& sender, std::string& text, bool displayText)>;
    // Stores a text typed by the user in place of the default conversion.
    using SetTextHandler = std::function<void(TField& sender, const std::string& text)>;

    TField(TClientDataSet& dataSet, int index, std::string name, std::string dataType, int size,
           std::string displayLabel);

    const std::string& FieldName() const { return name_; }
    // "string", "integer", "int64", "float", "date", "boolean" or "blob", as the packet names it.
    const std::string& DataType() const { return type_; }
    int Size() const { return size_; }
    int Index() const { return index_; }
    TClientDataSet& DataSet() const { return dataSet_; }

    // The label shown in grids and reports; the field name when none was given.
    const std::string& DisplayLabel() const { return displayLabel_.empty() ? name_ : displayLabel_; }
    void setDisplayLabel(std::string label);
    bool displayLabelChanged() const { return labelChanged_; }

    // The value in the current record (the edit buffer while editing). Raises DatabaseError
    // when the dataset has no current record.
    const Variant& Value() const;
    // Raises DatabaseError unless the dataset is in edit or insert state.
    void setValue(Variant value);
    bool IsNull() const;

    std::string AsString() const;
    std::int32_t AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    // Converts by the field's type; an empty text stores Null in a field that is not text.
    void setAsString(const std::string& text);

    // Through the hooks when they are set.
    std::string Text() const;
    std::string DisplayText() const;
    void setText(const std::string& text);

    GetTextHandler OnGetText;
    SetTextHandler OnSetText;

    // Takes the description of the same-named field of a newly opened packet, keeping the hooks
    // and a display label set by the program.
    void redefine(int index, std::string dataType, int size, std::string displayLabel);

private:
    std::string textFor(bool displayText) const;

    TClientDataSet& dataSet_;
    int index_;
    std::string name_;
    std::string type_;
    int size_;
    std::string displayLabel_;
    bool labelChanged_ = false;
};

}  // namespace vyk
