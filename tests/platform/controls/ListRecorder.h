#pragma once
// A list box listener that records the notifications in order and can act
// on the list from inside a click.
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/ListBox.h"

namespace marlwick::test {

struct ListRecorder : ListBoxListener {
    std::vector<std::string> log;
    std::function<void(ListBox&)> onClick;
    void onListClick(ListBox& list) override {
        log.push_back("click " + std::to_string(list.ListIndex()));
        if (onClick) onClick(list);
    }
    void onListKeyPress(ListBox&, int16_t& keyAscii) override {
        log.push_back("key " + std::to_string(keyAscii));
        keyAscii = 0;
    }
    void onListLostFocus(ListBox&) override { log.push_back("lost focus"); }
};

}  // namespace marlwick::test
