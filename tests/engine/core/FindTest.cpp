// Finding objects and components: by name, path, tag and kind; hidden objects are left out unless
// asked for, and results come in hierarchy order (depth first, children in order).
#include "engine/core/World.h"

#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using testing_support::TestWorld;

class Wheel : public Component {
public:
    int index = 0;
};
class Engine : public Component {};

/// A small car:  car / body / { wheel FL, wheel FR, spare (hidden) / wheel S }, and a second car.
class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        car = tw.make("car");
        body = tw.make("body", car);
        fl = tw.make("wheel FL", body);
        fr = tw.make("wheel FR", body);
        spare = tw.make("spare", body);
        spareWheel = tw.make("wheel S", spare);
        other = tw.make("other car");
        otherWheel = tw.make("wheel FL", other);
        int i = 0;
        for (GameObject* w : {fl, fr, spareWheel, otherWheel}) {
            w->addComponent<Wheel>()->index = i++;
        }
        car->addComponent<Engine>();
        spare->setActive(false);
    }

    static std::vector<int> indices(const std::vector<Wheel*>& wheels) {
        std::vector<int> out;
        for (const Wheel* w : wheels) {
            out.push_back(w->index);
        }
        return out;
    }

public: // the path table points at these members
    TestWorld tw;
    GameObject* car = nullptr;
    GameObject* body = nullptr;
    GameObject* fl = nullptr;
    GameObject* fr = nullptr;
    GameObject* spare = nullptr;
    GameObject* spareWheel = nullptr;
    GameObject* other = nullptr;
    GameObject* otherWheel = nullptr;
};

TEST_F(FindTest, ByNameFindsTheFirstShownObject) {
    EXPECT_EQ(tw->find("car"), car);
    EXPECT_EQ(tw->find("wheel FL"), fl) << "the first in hierarchy order";
    EXPECT_EQ(tw->find("wheel FR"), fr);
    EXPECT_EQ(tw->find("spare"), nullptr) << "hidden";
    EXPECT_EQ(tw->find("wheel S"), nullptr) << "shown itself, but under a hidden parent";
    EXPECT_EQ(tw->find("nothing"), nullptr);
    EXPECT_EQ(tw->find(""), nullptr);

    fl->setActive(false);
    EXPECT_EQ(tw->find("wheel FL"), otherWheel);
    spare->setActive(true);
    EXPECT_EQ(tw->find("wheel S"), spareWheel);

    // Names can change.
    fr->setName("wheel RR");
    EXPECT_EQ(tw->find("wheel FR"), nullptr);
    EXPECT_EQ(tw->find("wheel RR"), fr);
}

TEST_F(FindTest, ByPathWalksFromARoot) {
    struct Case {
        const char* path;
        GameObject* FindTest::*expected; ///< null member: nothing found
        bool hiddenToo;                  ///< found by findByPath, which ignores hiding
    };
    for (auto [path, expected, hiddenToo] : {
             Case{"car/body/wheel FR", &FindTest::fr, false},
             Case{"/car/body", &FindTest::body, false},
             Case{"other car/wheel FL", &FindTest::otherWheel, false},
             Case{"car/body/spare/wheel S", &FindTest::spareWheel, true},
             Case{"car/body/spare", &FindTest::spare, true},
             Case{"car/wheel FR", nullptr, false},
             Case{"body/wheel FR", nullptr, false},
             Case{"car/body/", &FindTest::body, false},
         }) {
        SCOPED_TRACE(path);
        GameObject* want = expected ? this->*expected : nullptr;
        EXPECT_EQ(tw->findByPath(path), want);
        EXPECT_EQ(tw->find(path), hiddenToo ? nullptr : want);
    }
    EXPECT_EQ(car->findChild("body/wheel FL"), fl);
    EXPECT_EQ(car->findChild("body/spare/wheel S"), spareWheel);
    EXPECT_EQ(car->findChild("wheel FL"), nullptr) << "only direct children by plain name";
    EXPECT_EQ(car->findChild(""), nullptr);
    EXPECT_EQ(spareWheel->path(), "car/body/spare/wheel S");

    // Two roots with the same name: the path may go through either.
    GameObject* car2 = tw.make("car");
    GameObject* trailer = tw.make("trailer", car2);
    EXPECT_EQ(tw->find("car/trailer"), trailer);
    EXPECT_EQ(tw->find("car/body"), body);
}

TEST_F(FindTest, ByTagFindsShownObjectsOnly) {
    fr->setTag("Wheel");
    spareWheel->setTag("Wheel");
    otherWheel->setTag("Wheel");
    EXPECT_TRUE(fr->compareTag("Wheel"));
    EXPECT_EQ(car->tag(), "Untagged");
    EXPECT_EQ(tw->findWithTag("Wheel"), fr);
    EXPECT_EQ(tw->findAllWithTag("Wheel"), (std::vector<GameObject*>{fr, otherWheel}));
    EXPECT_EQ(tw->findWithTag("Police"), nullptr);
    EXPECT_TRUE(tw->findAllWithTag("Police").empty());

    spare->setActive(true);
    EXPECT_EQ(tw->findAllWithTag("Wheel"), (std::vector<GameObject*>{fr, spareWheel, otherWheel}));

    // Objects on their way out are not found, though they last until the end of the frame.
    tw->destroy(fr);
    EXPECT_EQ(tw->findWithTag("Wheel"), spareWheel);
    EXPECT_EQ(tw->find("wheel FR"), nullptr);
    EXPECT_EQ(tw->find("car/body/wheel FR"), nullptr);
    tw.step();
    EXPECT_EQ(tw->findAllWithTag("Wheel"), (std::vector<GameObject*>{spareWheel, otherWheel}));
}

TEST_F(FindTest, ByKindFindsShownObjectsUnlessHiddenOnesAreAskedFor) {
    EXPECT_EQ(tw->findObjectOfType<Wheel>()->index, 0);
    EXPECT_EQ(indices(tw->findObjectsOfType<Wheel>()), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(indices(tw->findObjectsOfType<Wheel>(true)), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NE(tw->findObjectOfType<Engine>(), nullptr);
    EXPECT_NE(tw->findObjectOfType<Component>(), nullptr);

    // A disabled component is still found; a hidden object's is not.
    car->getComponent<Engine>()->setEnabled(false);
    EXPECT_NE(tw->findObjectOfType<Engine>(), nullptr);
    car->setActive(false);
    EXPECT_EQ(tw->findObjectOfType<Engine>(), nullptr);
    EXPECT_NE(tw->findObjectOfType<Engine>(true), nullptr);
    EXPECT_EQ(tw->findObjectOfType<Wheel>()->index, 3);
    EXPECT_EQ(tw->findObjectOfType<Wheel>(true)->index, 0);

    // A destroyed component is not found once it is gone.
    car->setActive(true);
    tw->destroy(car->getComponent<Engine>());
    tw.step();
    EXPECT_EQ(tw->findObjectOfType<Engine>(true), nullptr);
}

TEST_F(FindTest, ComponentsInChildrenComeInHierarchyOrder) {
    // Put a wheel on the body too and reorder by moving one: order follows the tree, not creation.
    body->addComponent<Wheel>()->index = 9;
    fl->setParent(body); // no change: already its parent
    fl->setParent(car);
    fl->setParent(body); // now last among body's children
    EXPECT_EQ(indices(car->getComponentsInChildren<Wheel>()), (std::vector<int>{9, 1, 0}));
    EXPECT_EQ(indices(car->getComponentsInChildren<Wheel>(true)), (std::vector<int>{9, 1, 2, 0}));
    EXPECT_EQ(car->getComponentInChildren<Wheel>()->index, 9);
    EXPECT_EQ(spare->getComponentInChildren<Wheel>(), nullptr) << "hidden, itself included";
    EXPECT_EQ(spare->getComponentInChildren<Wheel>(true)->index, 2);
    EXPECT_EQ(spareWheel->getComponentInParent<Engine>(), car->getComponent<Engine>());
    EXPECT_EQ(car->getComponentInParent<Wheel>(), nullptr);

    // Several of one kind on one object, in the order they were added.
    fr->addComponent<Wheel>()->index = 5;
    EXPECT_EQ(indices(fr->getComponents<Wheel>()), (std::vector<int>{1, 5}));
    EXPECT_EQ(fr->getComponent<Wheel>()->index, 1);
    EXPECT_EQ(fr->getComponent<Engine>(), nullptr);

    EXPECT_EQ(body->childCount(), 3u);
    EXPECT_EQ(body->child(0), fr);
    EXPECT_EQ(body->child(2), fl);
    clearLogLines();
    EXPECT_EQ(body->child(3), nullptr);
    EXPECT_TRUE(logContains("no child at index 3"));
    EXPECT_TRUE(fl->isDescendantOf(*car));
    EXPECT_FALSE(car->isDescendantOf(*fl));
}

} // namespace
} // namespace engine
