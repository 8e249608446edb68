#pragma once
// The control's enumerations. They are plain enums with a 32-bit underlying
// type so that any 32-bit value can be passed where the control accepts one
// (an unknown format loads as tab-separated, an unknown key finds nothing).
#include <cstdint>

namespace marlwick {

// File format for OpenFile.
enum ImportFormats : int32_t {
    eTabFormat = 0,
    eCommaFormat = 1,
};

// Columns of the employee table.
enum EmpArray : int32_t {
    EMPGUID = 0,
    EmpName = 1,
    EMPWorks = 2,
    EmpPPS = 3,
    EmpNameKey = 4,
};

// Key used to match lines to employees.
enum GridMatchKey : int32_t {
    eNoMatch = 0,
    eWorksNo = 1,
    eName = 2,
    ePPS = 3,
};

}  // namespace marlwick
