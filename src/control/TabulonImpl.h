#pragma once
// What the facade holds behind its private pointer: the control itself.
#include "control/Control.h"
#include "marlwick/Tabulon.h"

namespace marlwick {

class Tabulon::Impl final : public Control {
public:
    using Control::Control;
};

}  // namespace marlwick
