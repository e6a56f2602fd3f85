#pragma once
// The rules that rewrite a data-bound text just before it prints: dates in the company's date
// style, percentages, Chinese capital amounts, dictionary texts, and the replacement for
// characters a barcode cannot encode. Plain functions of texts; the format form binds them to
// its controls. A rule that cannot read its value leaves the value as it came, so no rule ever
// stops a print.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vyk {

// Raised by AmountToChinese and GroupToChinese for a text that is not an amount they can write.
class AmountTextError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The texts the capital amount is written with: digits 0..9 (index 0..9), 仟 佰 拾 (10..12),
// 角 分 (13, 14), an empty unit (15), 万 亿 (16, 17), 元 整 (18, 19) and the minus sign (20).
// The format form supplies them from its hidden text list, so a translated form writes its own.
class CapitalDigits {
public:
    static constexpr int kCount = 21;

    // The simplified-Chinese texts.
    static CapitalDigits standard();
    // Lines 0..20 of the form's list; line 15 is trimmed (it holds the empty unit). Raises
    // std::invalid_argument when fewer than 21 lines are given.
    static CapitalDigits fromLines(const std::vector<std::string>& lines);

    const std::string& operator[](int index) const { return texts_.at(index); }

private:
    explicit CapitalDigits(std::vector<std::string> texts) : texts_(std::move(texts)) {}
    std::vector<std::string> texts_;
};

// One group of exactly four decimal digits ("1001" gives 壹仟零壹, "0000" the empty text).
std::string GroupToChinese(std::string_view fourDigits, const CapitalDigits& t);
// An amount such as "-1,234.50" in capital digits (负壹仟贰佰叁拾肆元伍角). Digits after the
// second decimal place are dropped. Raises AmountTextError for a text that is not a decimal
// number and for amounts of a million million (10^12) or more, which have no unit here.
std::string AmountToChinese(std::string_view amount, const CapitalDigits& t);

// The print hook a data-bound text control's text type binds. The asterisk hook belongs to the
// voucher format form; every type without a hook prints its value unchanged.
enum class PrintHook { None, Date, Percent, Chinese, Asterisk, Dictionary };
PrintHook PrintHookOf(int textType);

// The texts the print hooks print for a value. Each returns the value unchanged when it
// cannot be read.
std::string PrintedDate(std::string_view value, int dateKind, std::string_view dateSeparator);
std::string PrintedPercent(std::string_view value);
std::string PrintedChinese(std::string_view value, const CapitalDigits& t);
// dictionary: entries "code" + char 3 + "text" joined by "||".
std::string PrintedDictionary(std::string_view value, std::string_view dictionary);

// What replaces a character the barcode type cannot encode.
std::string BarCodeInvalidCharReplacement(int barcodeType);

}  // namespace vyk
