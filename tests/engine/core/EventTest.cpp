/*
 * Checks who is called, in what order and with what arguments when an event is raised, and how
 * subscriptions end. Handlers write to a log, mostly the shared one, and the tests compare it
 * after one or more raises. Subscriptions end by object and member, by connection, by the death of
 * their owner, or by a scoped handle going away. Tests that make no world must empty the shared
 * log themselves before comparing it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Event.h"

namespace core_test {

class CoreListener final : public engine::Behaviour {
    RAGMERGE_TYPE(CoreListener)
public:
    std::string name;
    void OnText(std::string text) {
        Calls().push_back(name + ":" + text);
        text += "!";  // a by-value argument is this subscriber's own copy
    }
    void OnOther(std::string text) { Calls().push_back(name + ".other:" + text); }
};
RAGMERGE_REGISTER_COMPONENT(CoreListener)

// Not an engine object: has no owner to outlive.
struct CorePlainListener {
    std::string name;
    void OnText(std::string text) { Calls().push_back(name + ":" + text); }
};

namespace {

using TextEvent = engine::Event<std::string>;

// The name serves both as the object's name and as the prefix of the listener's log entries.
CoreListener& NewListener(engine::World& world, const char* name) {
    auto* listener = world.CreateGameObject(name)->AddComponent<CoreListener>();
    listener->name = name;
    return *listener;
}

TEST(Event, CallsSubscribersInSubscriptionOrder) {
    auto world = MakeWorld();
    TextEvent event;
    CoreListener& a = NewListener(*world, "a");
    CorePlainListener plain{"plain"};
    EXPECT_FALSE(event.HasSubscribers());
    event.Add(&a, &CoreListener::OnText);
    event.Add([](std::string text) { Calls().push_back("fn:" + text); });
    event.Add(&plain, &CorePlainListener::OnText);
    event.Add(&a, &CoreListener::OnOther);
    EXPECT_TRUE(event.HasSubscribers());
    event.Invoke("x");
    // The two members of a are separate subscriptions with their own places, so a.other comes last
    // instead of next to a.
    EXPECT_EQ(Joined(), "a:x fn:x plain:x a.other:x");
}

TEST(Event, EverySubscriberGetsItsOwnCopy) {
    engine::Event<std::vector<int>, std::string> event;
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        event.Add([&seen](std::vector<int> list, std::string text) {
            // The arguments are recorded before they are changed. If subscribers shared them, the
            // second would see the first one's edits and report "3t?".
            seen.push_back(std::to_string(list.size()) + text);
            list.push_back(9);
            text += "?";
        });
    }
    std::vector<int> list{1, 2};
    event.Invoke(list, "t");
    EXPECT_EQ(seen, (std::vector<std::string>{"2t", "2t", "2t"}));
    EXPECT_EQ(list.size(), 2u);
}

TEST(Event, RaisingWorksOnASnapshotOfTheSubscribers) {
    auto world = MakeWorld();
    TextEvent event;
    CoreListener& a = NewListener(*world, "a");
    CoreListener& b = NewListener(*world, "b");
    CoreListener& c = NewListener(*world, "c");
    bool first = true;
    // Subscribed first, so its changes are made before the raise reaches a and b.
    event.Add([&](std::string) {
        // Without this guard the second raise would subscribe c once more.
        if (!first)
            return;
        first = false;
        // Changes made while raising show on the next raise, not this one.
        event.Remove(&b, &CoreListener::OnText);
        event.Add(&c, &CoreListener::OnText);
        Calls().push_back("changed");
    });
    event.Add(&a, &CoreListener::OnText);
    event.Add(&b, &CoreListener::OnText);
    event.Invoke("1");
    event.Invoke("2");
    // The first raise still calls b, already removed, and leaves out c, already added. The second
    // follows the new list.
    EXPECT_EQ(Joined(), "changed a:1 b:1 a:2 c:2");
}

TEST(Event, HandlerRemovingItselfStillFinishesThisRaise) {
    TextEvent event;
    // Declared ahead of the lambda, which captures it by reference and reads it during the raise,
    // after Add has assigned it.
    engine::EventConnection self;
    self = event.Add([&](std::string text) {
        event.Remove(self);
        Calls().push_back("once:" + text);
    });
    event.Add([](std::string text) { Calls().push_back("always:" + text); });
    Calls().clear();
    event.Invoke("1");
    event.Invoke("2");
    EXPECT_EQ(Joined(), "once:1 always:1 always:2");
}

TEST(Event, HandlerMaySubscribeManyWhileItRuns) {
    TextEvent event;
    std::vector<std::string> log;
    // A small capture lives inside the subscriber entry itself.
    event.Add([&event, &log](std::string text) {
        // Enough new entries to move the subscriber list while this handler still runs.
        for (int i = 0; i < 64; ++i) event.Add([&log](std::string) { log.push_back("late"); });
        // This uses both the argument and a capture after the list has grown, so the running
        // handler must not have been moved or freed with the old storage. None of the 64 new
        // entries runs in this raise.
        log.push_back(text + "-done");
    });
    event.Invoke("first");
    EXPECT_EQ(log, (std::vector<std::string>{"first-done"}));
}

TEST(Event, RemovalIsByObjectAndMemberLastMatchFirst) {
    auto world = MakeWorld();
    TextEvent event;
    CoreListener& a = NewListener(*world, "a");
    CoreListener& b = NewListener(*world, "b");
    event.Add(&a, &CoreListener::OnText);
    event.Add(&b, &CoreListener::OnText);
    event.Add(&a, &CoreListener::OnOther);
    event.Add(&a, &CoreListener::OnText);

    EXPECT_TRUE(event.Remove(&a, &CoreListener::OnText));  // the last a:OnText
    event.Invoke("1");
    // The a:1 in front shows that the earlier entry survived. Removing the first match would have
    // given "b:1 a.other:1 a:1".
    EXPECT_EQ(Joined(), "a:1 b:1 a.other:1");

    Calls().clear();
    EXPECT_TRUE(event.Remove(&a, &CoreListener::OnText));
    // The entry for OnOther remains on the same object, but it does not match because the member
    // differs.
    EXPECT_FALSE(event.Remove(&a, &CoreListener::OnText));
    event.Invoke("2");
    EXPECT_EQ(Joined(), "b:2 a.other:2");
}

TEST(Event, SubscribersOfDestroyedOwnersAreSkipped) {
    auto world = MakeWorld();
    TextEvent event;
    CoreListener& a = NewListener(*world, "a");
    CoreListener& b = NewListener(*world, "b");
    engine::GameObject* owner = world->CreateGameObject("Owner");
    event.Add(&a, &CoreListener::OnText);
    // A lambda has no object of its own to watch, so the extra argument ties it to one.
    event.Add([](std::string text) { Calls().push_back("owned:" + text); }, owner);
    event.Add(&b, &CoreListener::OnText);

    // The subscriber is the component, and destroying the game object that holds it is enough to
    // silence it. Further down, b is destroyed as a component alone.
    world->DestroyImmediate(&a.gameObject());
    world->DestroyImmediate(owner);
    event.Invoke("x");
    EXPECT_EQ(Joined(), "b:x");

    world->DestroyImmediate(&b);
    // Nothing was taken out with Remove; entries whose owners are gone simply do not count.
    EXPECT_FALSE(event.HasSubscribers());
    event.Invoke("y");
    EXPECT_EQ(Joined(), "b:x");
    world->Tick(0.02f);
}

TEST(Event, ConnectionRemovesExactlyItsSubscription) {
    TextEvent event;
    auto first = event.Add([](std::string) { Calls().push_back("first"); });
    event.Add([](std::string) { Calls().push_back("second"); });
    Calls().clear();
    EXPECT_TRUE(event.Remove(first));
    // A spent connection matches nothing, so the other subscription is left in place.
    EXPECT_FALSE(event.Remove(first));
    event.Invoke("");
    EXPECT_EQ(Joined(), "second");
}

TEST(ScopedConnection, EndsItsSubscriptionWhenItGoes) {
    auto world = MakeWorld();
    TextEvent event;
    CoreListener& a = NewListener(*world, "a");
    CoreListener& b = NewListener(*world, "b");
    Calls().clear();
    {
        engine::ScopedConnection first = event.Connect(&a, &CoreListener::OnText);
        // The same member of the same object twice: only the handle's own entry goes.
        event.Add(&a, &CoreListener::OnText);
        engine::ScopedConnection third = event.Connect(&b, &CoreListener::OnText);
        EXPECT_TRUE(first.connected());
        event.Invoke("x");
        EXPECT_EQ(Joined(), "a:x a:x b:x");
    }
    Calls().clear();
    event.Invoke("y");
    // Both handles ended with the block. One a:y is left, from the plain Add, which no handle
    // owns.
    EXPECT_EQ(Joined(), "a:y");
}

TEST(ScopedConnection, MovesOwnershipAndAssignmentEndsTheOldOne) {
    TextEvent event;
    engine::ScopedConnection held =
        event.Connect([](std::string t) { Calls().push_back("one:" + t); });
    engine::ScopedConnection moved = std::move(held);
    // Reading the moved-from handle is deliberate: it must have given up the subscription, or both
    // handles would claim it.
    EXPECT_FALSE(held.connected());
    EXPECT_TRUE(moved.connected());
    held.Disconnect();  // an empty handle ends nothing
    Calls().clear();
    event.Invoke("a");
    EXPECT_EQ(Joined(), "one:a");

    // Assigning over a live handle first ends what it held; otherwise the next raise would log
    // "one:b" as well.
    moved = event.Connect([](std::string t) { Calls().push_back("two:" + t); });
    Calls().clear();
    event.Invoke("b");
    EXPECT_EQ(Joined(), "two:b");

    moved.Disconnect();
    EXPECT_FALSE(moved.connected());
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(ScopedConnection, OutlivingItsEventIsSafe) {
    engine::ScopedConnection kept;
    {
        TextEvent event;
        kept = event.Connect([](std::string) {});
        EXPECT_TRUE(kept.connected());
    }
    // The handle outlived the event, so it has to notice that the event is gone, and disconnecting
    // must then do nothing.
    EXPECT_FALSE(kept.connected());
    kept.Disconnect();
    // A copy of an event is a new event: handles of the original do not reach it.
    TextEvent original;
    kept = original.Connect([](std::string t) { Calls().push_back("orig:" + t); });
    TextEvent copy = original;
    Calls().clear();
    copy.Invoke("c");
    // The copy logs nothing, so a subscription made with Connect on the original does not fire
    // from the copy.
    EXPECT_EQ(Joined(), "");
}

TEST(ScopedConnection, DisconnectingInsideARaiseFinishesThatRaise) {
    TextEvent event;
    // Both handles are declared before the handlers are connected, because the first handler
    // captures them by reference.
    engine::ScopedConnection self;
    engine::ScopedConnection next;
    self = event.Connect([&](std::string t) {
        Calls().push_back("self:" + t);
        self.Disconnect();
        next.Disconnect();
    });
    next = event.Connect([](std::string t) { Calls().push_back("next:" + t); });
    Calls().clear();
    event.Invoke("a");
    event.Invoke("b");
    // The handler next still runs for "a", although it was disconnected before its turn, and
    // neither runs for "b".
    EXPECT_EQ(Joined(), "self:a next:a");
}

TEST(ScopedConnections, EndTogether) {
    TextEvent event;
    engine::ScopedConnections all;
    // The collection takes over the temporary handle; left on its own, the handle would end the
    // subscription with the statement.
    all += event.Connect([](std::string) { Calls().push_back("1"); });
    all += event.Connect([](std::string) { Calls().push_back("2"); });
    EXPECT_FALSE(all.empty());
    all.DisconnectAll();
    EXPECT_TRUE(all.empty());
    Calls().clear();
    event.Invoke("");
    EXPECT_EQ(Joined(), "");
}

}  // namespace
}  // namespace core_test
