// The two lookup test files each have an interface named Labelled in an
// anonymous namespace: two types of one name. These reach the first file's.
#pragma once

namespace eng {
class Component;
class GameObject;
}  // namespace eng

namespace lookuptest {
// Adds a component that is component_lookup_test.cpp's Labelled.
eng::Component* addBadge(eng::GameObject& object, int value);
// The first component that is component_lookup_test.cpp's Labelled; may be null.
const eng::Component* labelledOf(const eng::GameObject& object);
}  // namespace lookuptest
