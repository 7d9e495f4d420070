// Component lookups by type: concrete types, an unregistered base class, a
// mixed-in interface, Component itself; what is marked for destruction; and
// a class that inherits a registered one without registering itself, which
// must be found (and updated) all the same. lookup_twin_test.cpp holds a
// second interface of the same name.
#include "engine/core/engine.h"
#include "tests/core/lookup_twin.h"
#include "tests/support/test_engine.h"

#include <vector>

namespace {

// An interface that is not a component, mixed in after Component so that
// it sits at an offset inside the object.
class Labelled {
public:
    virtual ~Labelled() = default;
    virtual int label() const = 0;
};

// A base class the registry does not know.
class Shape : public eng::Component {
public:
    virtual int sides() const = 0;
};

class Square final : public Shape {
    ENG_COMPONENT(Square)
public:
    int sides() const override { return 4; }
};

class Badge final : public eng::Component, public Labelled {
    ENG_COMPONENT(Badge)
public:
    int value = 0;
    int label() const override { return value; }
};

// Registered and open: something derives from it without registering.
class Plain : public eng::Component {
    ENG_COMPONENT(Plain)
public:
    int updates = 0;
};

class Special final : public Plain, public Labelled {
public:
    void update() override { ++updates; }
    int label() const override { return -1; }
};

ENG_REGISTER(Square)
void Square::bind(eng::Binder<Square>&) {}
ENG_REGISTER(Badge)
void Badge::bind(eng::Binder<Badge>& b) { b.field("value", &Badge::value); }
ENG_REGISTER(Plain)
void Plain::bind(eng::Binder<Plain>&) {}

using ComponentLookup = test::EngineFixture;

TEST_F(ComponentLookup, FindsTypesBasesAndInterfacesAsDynamicCastWould) {
    eng::GameObject* o = make("thing");
    auto* plain = o->addComponent<Plain>();
    auto* badge = o->addComponent<Badge>();
    badge->value = 7;
    auto* square = o->addComponent<Square>();

    EXPECT_EQ(o->getComponent<Square>(), square);
    EXPECT_EQ(o->getComponent<Badge>(), badge);
    EXPECT_EQ(o->getComponent<Shape>(), square);
    EXPECT_EQ(o->getComponent<eng::Component>(), plain);
    EXPECT_EQ(o->getComponents<eng::Component>().size(), 3u);
    // The interface pointer is adjusted, as a cast would adjust it.
    Labelled* labelled = o->getComponent<Labelled>();
    EXPECT_EQ(labelled, dynamic_cast<Labelled*>(static_cast<eng::Component*>(badge)));
    ASSERT_NE(labelled, nullptr);
    EXPECT_EQ(labelled->label(), 7);
    EXPECT_EQ(static_cast<const eng::Component*>(badge)->as<Labelled>(), labelled);

    // What was learnt from one component holds for the next of its type.
    eng::GameObject* other = make("other");
    other->addComponent<Plain>();
    other->addComponent<Badge>()->value = 9;
    ASSERT_NE(other->getComponent<Labelled>(), nullptr);
    EXPECT_EQ(other->getComponent<Labelled>()->label(), 9);
    EXPECT_EQ(other->getComponent<Shape>(), nullptr);

    // Marked for destruction: gone from lookups at once, not at the sweep.
    engine().destroy(badge);
    EXPECT_EQ(o->getComponent<Labelled>(), nullptr);
    EXPECT_EQ(o->getComponent<Badge>(), nullptr);
    EXPECT_EQ(o->getComponents<eng::Component>(), (std::vector<eng::Component*>{plain, square}));
}

TEST_F(ComponentLookup, TreeLookupsGoInTreeOrderAndSkipWhatIsInactiveOrDestroyed) {
    eng::GameObject* root = make("root");
    eng::GameObject* a = make("a", root);
    eng::GameObject* a1 = make("a1", a);
    eng::GameObject* b = make("b", root);
    eng::GameObject* second = make("second");
    auto* inA1 = a1->addComponent<Badge>();
    auto* inB = b->addComponent<Badge>();
    auto* inSecond = second->addComponent<Badge>();
    auto* shape = a->addComponent<Square>();

    using List = std::vector<Labelled*>;
    EXPECT_EQ(engine().findObjectsOfType<Labelled>(), (List{inA1, inB, inSecond}));
    EXPECT_EQ(root->getComponentInChildren<Labelled>(), inA1);
    EXPECT_EQ(a1->getComponentInParent<Shape>(), shape);
    EXPECT_EQ(a1->getComponentInParent<Badge>(), inA1);

    a->setActive(false);
    EXPECT_EQ(engine().findObjectsOfType<Labelled>(), (List{inB, inSecond}));
    EXPECT_EQ(engine().findObjectsOfType<Labelled>(true), (List{inA1, inB, inSecond}));
    EXPECT_EQ(engine().findObjectOfType<Shape>(), nullptr);
    EXPECT_EQ(engine().findObjectOfType<Shape>(true), shape);

    engine().destroy(b);
    EXPECT_EQ(engine().findObjectsOfType<Labelled>(), (List{inSecond}));
}

TEST_F(ComponentLookup, AnUnregisteredSubclassIsFoundAndUpdatedLikeItsOwnType) {
    // A plain Plain first, so that its type's record has learnt that a
    // Plain is neither a Special nor Labelled.
    eng::GameObject* plainObject = make("plain");
    auto* plain = plainObject->addComponent<Plain>();
    EXPECT_EQ(plainObject->getComponent<Special>(), nullptr);
    EXPECT_EQ(plainObject->getComponent<Labelled>(), nullptr);

    // A Special reports Plain's record, which must not answer for it.
    eng::GameObject* specialObject = make("special");
    auto* special = specialObject->addComponent<Special>();
    EXPECT_EQ(&special->typeInfo(), &Plain::staticType());
    EXPECT_EQ(specialObject->getComponent<Special>(), special);
    EXPECT_EQ(specialObject->getComponent<Plain>(), special);
    ASSERT_NE(specialObject->getComponent<Labelled>(), nullptr);
    EXPECT_EQ(specialObject->getComponent<Labelled>()->label(), -1);

    // Plain overrides no update, Special does: the frame must still call it.
    frames(3);
    EXPECT_EQ(plain->updates, 0);
    EXPECT_EQ(special->updates, 3);
}

}  // namespace

namespace lookuptest {
eng::Component* addBadge(eng::GameObject& object, int value) {
    auto* b = object.addComponent<Badge>();
    b->value = value;
    return b;
}
const eng::Component* labelledOf(const eng::GameObject& object) {
    return dynamic_cast<const eng::Component*>(object.getComponent<Labelled>());
}
}  // namespace lookuptest
