#pragma once
// What the code under test writes to standard error while one of these lives (the driver's failure
// reports go there).
#include <iostream>
#include <sstream>
#include <string>

namespace testing_support {

class CapturedErrors {
public:
    CapturedErrors() : m_old(std::cerr.rdbuf(m_text.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf(m_old); }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;
    std::string text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_old;
};

} // namespace testing_support
