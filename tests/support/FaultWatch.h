#pragma once
// Every fault the control reports while a test runs fails that test, unless
// the test says it expects it:
//
//     test::ExpectFaults expected{"no mapping for that column"};
//
// accepts, while it lives, each fault whose description (describeFault: the
// message and where it was raised) holds the text, and fails the test if no
// such fault came by the time it ends.
#include <string>

namespace marlwick::test {

class ExpectFaults {
public:
    explicit ExpectFaults(std::string text);
    ~ExpectFaults();
    ExpectFaults(const ExpectFaults&) = delete;
    ExpectFaults& operator=(const ExpectFaults&) = delete;

    // The faults accepted so far.
    int count() const;

private:
    friend class FaultWatch;
    std::string m_text;
    int m_count = 0;
};

// Installs the watch (the control's fault listener and a test listener that
// fails a test on the faults it did not expect). Once, from the test
// program's main, after InitGoogleTest.
void installFaultWatch();

}  // namespace marlwick::test
