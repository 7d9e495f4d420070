// Two types of one name (an interface named Labelled in this file's
// anonymous namespace and in component_lookup_test.cpp's) must not share
// what lookups learn about component types.
#include "tests/core/lookup_twin.h"
#include "engine/core/engine.h"
#include "tests/support/test_engine.h"

namespace {

class Labelled {
public:
    virtual ~Labelled() = default;
    virtual int twin() const = 0;
};

class Twin final : public eng::Component, public Labelled {
    ENG_COMPONENT(Twin)
public:
    int twin() const override { return 2; }
};

ENG_REGISTER(Twin)
void Twin::bind(eng::Binder<Twin>&) {}

using LookupTwins = test::EngineFixture;

TEST_F(LookupTwins, SameNamedTypesOfTwoFilesAreNotConfused) {
    // Each file's question is asked first of the other file's component.
    eng::GameObject* badgeFirst = make("badgeFirst");
    eng::Component* badge = lookuptest::addBadge(*badgeFirst, 5);
    auto* twin = badgeFirst->addComponent<Twin>();
    EXPECT_EQ(lookuptest::labelledOf(*badgeFirst), badge);
    EXPECT_EQ(badgeFirst->getComponent<Labelled>(), static_cast<Labelled*>(twin));

    eng::GameObject* twinFirst = make("twinFirst");
    auto* twin2 = twinFirst->addComponent<Twin>();
    eng::Component* badge2 = lookuptest::addBadge(*twinFirst, 6);
    EXPECT_EQ(twinFirst->getComponent<Labelled>(), static_cast<Labelled*>(twin2));
    EXPECT_EQ(lookuptest::labelledOf(*twinFirst), badge2);
}

}  // namespace
