/*
 * Drives an App frame by frame on a manual clock and checks scene loading, component lifecycle,
 * tasks and tree bookkeeping. The fixture registers builder functions for scenes; a test asks for
 * loads or unloads, runs frames so that the requests are applied, then compares the shared trace,
 * the lookups or the memory log. Probe components write the trace, while Waiter, SelfReplacer and
 * Stopper run tasks whose end is seen from outside through a flag, the trace or a counter. A
 * pointer obtained from Find is good only while its object exists, so tests look objects up again
 * after a frame that replaces a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/App.h"

namespace omb {
namespace {

// Records its lifecycle into a shared trace.
class Probe : public Component {
public:
    Probe(std::vector<std::string>& trace, std::string tag) : trace_(trace), tag_(std::move(tag)) {}
    // Counted instead of traced, so the expected traces do not grow with the number of frames run.
    int updates = 0;

protected:
    void Awake() override { trace_.push_back(tag_ + ".Awake"); }
    void OnEnable() override { trace_.push_back(tag_ + ".OnEnable"); }
    void Start() override { trace_.push_back(tag_ + ".Start"); }
    void Update(double) override { ++updates; }
    void OnDisable() override { trace_.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { trace_.push_back(tag_ + ".OnDestroy"); }

private:
    std::vector<std::string>& trace_;
    std::string tag_;
};

// Starts a step that waits and then touches the component; it must never run once the scene is gone.
class Waiter : public Component {
public:
    explicit Waiter(bool& touched) : touched_(touched) {}

protected:
    void Start() override {
        // The lambda captures nothing and receives the component as a parameter. Parameters are
        // kept in the coroutine frame, but captures would stay in the lambda temporary, which is
        // gone by the time the wait ends.
        StartTask([](Waiter& self) -> Task<> {
            co_await WaitSeconds(1.0);
            self.touched_ = true;
        }(*this));
    }

private:
    bool& touched_;
};

struct SceneFixture : ::testing::Test {
    // The clock and the log come before the app because members are initialised in declaration
    // order and the app is built from both.
    ManualClock clock;
    MemoryLog log;
    std::vector<std::string> trace;  // outlives the app: components write to it when torn down
    App app{clock, log, 1};

    void SetUp() override {
        // Registering only stores the builder; it runs when a load is applied, so the trace stays
        // empty until then.
        app.scenes().Register("menu", [this](Scene& s) {
            auto& canvas = s.AddRoot("Canvas");
            canvas.AddChild("DatabaseMenus").AddComponent<Probe>(trace, "db");
            // Built inactive: it gets Awake, but no OnEnable, Start or Update until it is
            // activated.
            canvas.AddChild("Hidden", false).AddComponent<Probe>(trace, "hidden");
        });
        app.scenes().Register("popup", [this](Scene& s) { s.AddRoot("Popup").AddComponent<Probe>(trace, "popup"); });
    }
};

TEST_F(SceneFixture, LoadsSingleAndAdditiveAndUnloadsByName) {
    auto& scenes = app.scenes();
    scenes.Load("menu");
    scenes.Load("popup", LoadMode::Additive);
    EXPECT_EQ(scenes.Count(), 0);  // asked between frames: applied when the next one begins
    app.loop().RunFrames(1);
    EXPECT_EQ(scenes.Count(), 2);
    EXPECT_NE(scenes.Find<Probe>("Popup"), nullptr);
    EXPECT_NE(scenes.Find<Probe>("Hidden"), nullptr);  // found while inactive
    scenes.Unload("popup");
    scenes.Unload("popup");        // not open: nothing happens
    scenes.Unload("never-loaded");
    app.loop().RunFrames(1);
    EXPECT_EQ(scenes.Count(), 1);
    EXPECT_EQ(scenes.Find("Popup"), nullptr);
    scenes.Load("popup");          // single: replaces the menu
    app.loop().RunFrames(1);
    EXPECT_EQ(scenes.Count(), 1);
    // The count is 1 both before and after this load, so only the missing menu object proves that
    // the scene was replaced.
    EXPECT_EQ(scenes.Find("DatabaseMenus"), nullptr);
    // A name nobody registered is reported in the log when the request is applied, and the open
    // popup stays, hence the count of 1 below.
    scenes.Load("unknown");
    app.loop().RunFrames(1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "unknown"));
    EXPECT_EQ(scenes.Count(), 1);
}

TEST_F(SceneFixture, LifecycleFollowsActivationAndFrames) {
    app.scenes().Load("menu");
    EXPECT_TRUE(trace.empty());
    app.loop().RunFrames(2);
    // Awake and OnEnable run object by object while the scene is brought in; Start comes later,
    // after every Awake. That is why db.Start follows hidden.Awake.
    EXPECT_EQ(trace, (std::vector<std::string>{"db.Awake", "db.OnEnable", "hidden.Awake", "db.Start"}));
    // Two frames give two updates, so the frame that applies the load already updates the new
    // components.
    EXPECT_EQ(app.scenes().Find<Probe>("DatabaseMenus")->updates, 2);
    EXPECT_EQ(app.scenes().Find<Probe>("Hidden")->updates, 0);

    trace.clear();
    // Activation takes effect inside the call, with no frame needed. Hidden is enabled first so
    // that switching off Canvas then disables both children, in sibling order.
    app.scenes().Find("Hidden")->SetActive(true);
    app.scenes().Find("Canvas")->SetActive(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"hidden.OnEnable", "db.OnDisable", "hidden.OnDisable"}));
    trace.clear();
    app.scenes().Unload("menu");
    app.loop().RunFrames(1);
    // Both were already disabled through Canvas, so teardown adds OnDestroy without a second
    // OnDisable.
    EXPECT_EQ(trace, (std::vector<std::string>{"db.OnDestroy", "hidden.OnDestroy"}));
}

TEST_F(SceneFixture, ChangesRequestedDuringAFrameApplyAtItsEnd) {
    app.scenes().Load("menu");
    // No real count is -1, so the check below also fails if the callback never ran.
    int countSeenInFrame = -1;
    auto reg = app.loop().OnUpdate([&] {
        if (app.loop().Frame() != 1) return;
        app.scenes().Load("popup", LoadMode::Additive);
        app.scenes().Find("DatabaseMenus")->Destroy();
        // The menu was applied as this frame began and the popup is only requested, so the count
        // is still 1. It is 2 after the same frame ends, without running another.
        countSeenInFrame = app.scenes().Count();
    });
    app.loop().RunFrames(1);
    EXPECT_EQ(countSeenInFrame, 1);
    EXPECT_EQ(app.scenes().Count(), 2);
    EXPECT_EQ(app.scenes().Find("DatabaseMenus"), nullptr);
}

TEST_F(SceneFixture, AStepDiesWithItsSceneAndIsNeverResumed) {
    bool touched = false;
    app.scenes().Register("game", [&](Scene& s) { s.AddRoot("controlBaseJuego").AddComponent<Waiter>(touched); });
    app.scenes().Load("game");
    app.loop().RunFrames(2);  // Start ran, the step waits
    app.scenes().Load("menu");
    // Three seconds is well past the one-second wait, so a surviving step would have set the flag.
    // The empty scheduler shows that the step was dropped, not just delayed.
    app.loop().RunFor(3.0);
    EXPECT_FALSE(touched);
    EXPECT_EQ(app.loop().scheduler().Waiting(), 0u);

    app.scenes().Load("game");
    app.loop().RunFor(1.5);
    EXPECT_TRUE(touched);  // the same step completes when its scene stays open
}

// A click or a reply handled between frames starts a step that replaces the scene it runs in; the
// step goes on with its own frame and its component until it waits.
class SelfReplacer : public Component {
public:
    std::vector<std::string>* trace = nullptr;
    Task<> Replace() {
        // This local lives in the coroutine frame and is read after ApplyPending, so the trace
        // entry would be wrong or crash if that call had torn the scene down.
        std::string step = "replaced";
        app().scenes().Load("popup");
        app().scenes().ApplyPending();                          // refused: this very step runs
        trace->push_back(step + " by " + gameObject().name());  // frame and component still alive
        co_await NextFrame();
        trace->push_back("resumed");  // never: the scene went before the task phase
    }
};

TEST_F(SceneFixture, AStepStartedBetweenFramesCanReplaceItsOwnScene) {
    app.scenes().Register("game",
                          [&](Scene& s) { s.AddRoot("controlBaseJuego").AddComponent<SelfReplacer>().trace = &trace; });
    app.scenes().Load("game");
    app.loop().RunFrames(1);
    auto* replacer = app.scenes().Find<SelfReplacer>("controlBaseJuego");
    ASSERT_NE(replacer, nullptr);
    // StartTask runs the step at once up to its first co_await, which is why the trace is filled
    // before another frame runs.
    replacer->StartTask(replacer->Replace());
    EXPECT_EQ(trace, std::vector<std::string>{"replaced by controlBaseJuego"});
    EXPECT_TRUE(app.scenes().IsLoaded("game"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "ApplyPending asked from inside a frame or a task"));
    app.loop().RunFrames(2);
    EXPECT_FALSE(app.scenes().IsLoaded("game"));
    EXPECT_TRUE(app.scenes().IsLoaded("popup"));
    EXPECT_EQ(trace.back(), "popup.Start");
    EXPECT_EQ(app.loop().scheduler().Waiting(), 0u);
}

// Counts through a pointer when the step's frame is freed.
struct FreedMark {
    int* freed;
    explicit FreedMark(int* f) : freed(f) {}
    // Copying is deleted so that one coroutine frame can add only one to the counter.
    FreedMark(const FreedMark&) = delete;
    FreedMark& operator=(const FreedMark&) = delete;
    ~FreedMark() { ++*freed; }
};

class Stopper : public Component {
public:
    Task<> Hold(int* freed) {
        FreedMark mark(freed);
        // The loop has no exit, so the mark is destroyed only when the suspended frame itself is
        // destroyed.
        for (;;) co_await NextFrame();
    }
};

TEST_F(SceneFixture, StoppedStepsOfAnInactiveObjectAreFreedAtTheEndOfTheFrame) {
    app.scenes().Register("game", [](Scene& s) { s.AddRoot("Panel").AddComponent<Stopper>(); });
    app.scenes().Load("game");
    app.loop().RunFrames(1);
    auto* stopper = app.scenes().Find<Stopper>("Panel");
    // On the heap so that the test can release it before the scene goes; a late write would then
    // hit freed memory, which a memory checker can report.
    auto freed = std::make_unique<int>(0);
    stopper->StartTask(stopper->Hold(freed.get()));
    stopper->gameObject().SetActive(false);  // no more updates for it
    stopper->StopAllTasks();
    EXPECT_EQ(*freed, 0);  // the step may be the one asking: not freed under its feet
    // The object is inactive and gets no updates, so the stopped step must be freed by the frame
    // itself and not by the component's own turn.
    app.loop().RunFrames(1);
    EXPECT_EQ(*freed, 1);
    EXPECT_EQ(app.loop().scheduler().Waiting(), 0u);
    freed.reset();  // a frame freed later than this would write here
    app.scenes().Unload("game");
    app.loop().RunFrames(1);
}

TEST(AppContext, TwoAppsInOneProcessKeepTheirOwnInstancesAndServices) {
    ManualClock clock;
    MemoryLog log;
    App a(clock, log, 1), b(clock, log, 2);
    struct Shared {
        int value = 0;
    };
    Shared sa{1};
    a.Provide(sa);
    // Provide and SetInstance fill separate slots: Get and TryGet read the first, Instance reads
    // the second.
    a.SetInstance(&sa);
    EXPECT_EQ(a.Get<Shared>().value, 1);
    EXPECT_EQ(b.TryGet<Shared>(), nullptr);
    EXPECT_EQ(b.Instance<Shared>(), nullptr);
    Shared other;
    a.ClearInstance(&other);  // not the current one: kept
    EXPECT_EQ(a.Instance<Shared>(), &sa);
    a.ClearInstance(&sa);
    EXPECT_EQ(a.Instance<Shared>(), nullptr);
}

TEST_F(SceneFixture, TemplatesAreBuilderFunctionsThatInstantiateSubtrees) {
    // The return type is spelled out because a deduced one would drop the reference and try to
    // return the object by value.
    const auto row = [this](GameObject& parent, const std::string& name) -> GameObject& {
        auto& r = parent.AddChild(name);
        r.AddChild("Label");
        r.AddComponent<Probe>(trace, name);
        return r;
    };
    app.scenes().Load("menu");
    app.loop().RunFrames(1);
    auto* canvas = app.scenes().Find("Canvas");
    row(*canvas, "Row1");
    row(*canvas, "Row2");
    EXPECT_NE(canvas->Find("Row2/Label"), nullptr);
    // Four probes: db, hidden, Row1 and Row2. Inactive objects are included.
    EXPECT_EQ(app.scenes().FindAll<Probe>().size(), 4u);
    // The index counts from 0 and includes inactive siblings: DatabaseMenus 0, Hidden 1, Row1 2,
    // Row2 3.
    EXPECT_EQ(canvas->Find("Row2")->SiblingIndex(), 3);
    canvas->Find("Row1")->SetTag("FichaAventura");
    canvas->Find("Row2")->SetTag("FichaAventura");
    canvas->Find("Row2")->SetActive(false);
    EXPECT_EQ(app.scenes().FindWithTag("FichaAventura").size(), 2u);
}

TEST_F(SceneFixture, TreeVersionMovesWithEveryChangeOfShapeAndNotWithState) {
    auto& scenes = app.scenes();
    auto v = scenes.treeVersion();
    // Each call also takes the current version as the new baseline, so a check covers only what
    // happened since the previous one.
    const auto moved = [&] {
        const bool changed = scenes.treeVersion() != v;
        v = scenes.treeVersion();
        return changed;
    };
    scenes.Load("menu");
    app.loop().RunFrames(1);
    EXPECT_TRUE(moved());
    auto* canvas = scenes.Find("Canvas");
    int notified = 0;
    auto token = canvas->changed().Subscribe([&] { ++notified; });
    canvas->SetActive(false);
    EXPECT_FALSE(moved());  // activation is state, not shape
    auto& row = canvas->AddChild("Row");
    EXPECT_TRUE(moved());
    row.SetName("Fila");
    EXPECT_TRUE(moved());
    EXPECT_NE(canvas->Find("Fila"), nullptr);
    row.SetParent(*scenes.Find("Hidden"));
    EXPECT_TRUE(moved());
    auto& probe = scenes.Find("Fila")->AddComponent<Probe>(trace, "row");
    EXPECT_TRUE(moved());
    scenes.Find("Fila")->RemoveComponent(probe);
    EXPECT_TRUE(moved());
    // The version moves as soon as Destroy is called, before any frame runs.
    scenes.Find("Fila")->Destroy();
    EXPECT_TRUE(moved());
    scenes.Load("popup", LoadMode::Additive);
    app.loop().RunFrames(1);
    EXPECT_TRUE(moved());
    scenes.Unload("popup");
    app.loop().RunFrames(1);
    EXPECT_TRUE(moved());
    scenes.Unload("popup");  // not open: nothing changes
    app.loop().RunFrames(1);
    EXPECT_FALSE(moved());
    // Renaming the row, and whatever happens to it once it sits under Hidden, does not notify
    // Canvas. Activation does notify, although it leaves the tree version alone.
    EXPECT_EQ(notified, 3);  // deactivated, child added, child moved away

    // The token outlives the object it watches, and it expires when the unload destroys Canvas.
    Observers::Token watch = scenes.Find("Canvas")->changed().Subscribe([] {});
    EXPECT_FALSE(watch.Expired());
    scenes.Unload("menu");
    app.loop().RunFrames(1);
    EXPECT_TRUE(watch.Expired());
}

}  // namespace
}  // namespace omb

namespace omb {
namespace {
TEST_F(SceneFixture, PersistentObjectsSurviveSingleLoadsAndAreNotCounted) {
    app.scenes().Register("boot", [this](Scene& s) {
        auto& dict = s.AddRoot("Dictionary");
        dict.AddComponent<Probe>(trace, "dict");
        s.app().scenes().DontDestroyOnLoad(dict);
    });
    // Both loads are requested before any frame, so they are applied in turn at the start of the
    // next one: boot builds Dictionary, then menu replaces boot while Dictionary stays.
    app.scenes().Load("boot");
    app.scenes().Load("menu");
    app.loop().RunFrames(1);
    EXPECT_EQ(app.scenes().Count(), 1);
    EXPECT_NE(app.scenes().Find<Probe>("Dictionary"), nullptr);
    // Three probes: dict, db and hidden. Searches reach persistent objects even though Count
    // leaves them out.
    EXPECT_EQ(app.scenes().FindAll<Probe>().size(), 3u);
    EXPECT_EQ(app.scenes().Find<Probe>("Dictionary")->updates, 1);
    app.scenes().Find("Dictionary")->Destroy();
    // No frame runs in between, so a destroyed object is hidden from lookups at once.
    EXPECT_EQ(app.scenes().Find("Dictionary"), nullptr);
}
}  // namespace
}  // namespace omb
