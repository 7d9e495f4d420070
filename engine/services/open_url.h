// Opens an address (a web page, a store page) in the platform's browser. A
// headless run, and every test, only logs the address: nothing leaves the
// machine unless a person is at the screen.
#pragma once

#include <string_view>

namespace eng {

class Engine;

class OpenUrl final {
public:
    // True when the platform took the address. An empty address, a headless
    // engine or a platform without a browser logs a line and gives false.
    static bool open(Engine& engine, std::string_view url);
};

}  // namespace eng
