#pragma once
// vyhost --trace-sql: while a TSqlTrace lives, every statement the plug-in sends to its
// application server is written to the stream as one line "sql <statement>", in the order sent,
// line breaks and other control characters written as escapes (\r, \n).

#include <iosfwd>

namespace vyhost {

class TSqlTrace {
public:
    explicit TSqlTrace(std::ostream& out);
    ~TSqlTrace();
    TSqlTrace(const TSqlTrace&) = delete;
    TSqlTrace& operator=(const TSqlTrace&) = delete;

private:
    static void WriteLine(void* self, const char* statement);

    std::ostream& out_;
};

}  // namespace vyhost
