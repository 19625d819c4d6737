/*
 * Checks how the balance is loaded, topped up, spent and capped, and how often a change is
 * announced. A test that needs a balance writes MoneyCount to the in-memory store and then creates
 * the service through the fixture, because the service starts from the stored number. The
 * fixture's listener counts the announcements in changes, which several tests compare beside the
 * balance.
 */
#include "game/core/MoneyService.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/AssetDatabase.h"
#include "game/flow/FlowTestSupport.h"
#include "game/core/GameData.h"

namespace {

class MoneyServiceTest : public flow_test::FlowTest {
protected:
    MoneyService* MakeService() {
        MoneyService* money = Create<MoneyService>("MoneyService");
        // Create returns with the object already active, so an event raised during creation would
        // come before this listener and is not counted.
        money->OnMoneyChanged.Add([this] { ++changes; });
        return money;
    }
    int changes = 0;
};

TEST_F(MoneyServiceTest, FreshInstallStartsWithTheStartMoneyAfterTheFirstFrame) {
    MoneyService* money = MakeService();
    EXPECT_EQ(MoneyService::Default(), money);
    EXPECT_EQ(money->GetMoney(), 0);
    Frames(1);
    EXPECT_EQ(money->GetMoney(), 20);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(prefs().GetInt("MoneyCount"), 20);
    EXPECT_EQ(prefs().GetInt("UnitBuyCount", -1), -1)
        << "the buy count is not the money's to write";
    // The first fighter with the default prices.
    money->SpendMoney(GameData().PriceForPurchase(0));
    EXPECT_EQ(money->GetMoney(), 10);
}

TEST_F(MoneyServiceTest, SpendingMoreThanTheBalanceLeavesZeroAndRaisesOnce) {
    prefs().SetInt("MoneyCount", 10);
    MoneyService* money = MakeService();
    // 10 - 15 would be -5; the balance stops at 0 and a single event is raised.
    money->SpendMoney(15);
    EXPECT_EQ(money->GetMoney(), 0);
    EXPECT_EQ(changes, 1);
    money->AddMoney(7);
    EXPECT_EQ(money->GetMoney(), 7);
    EXPECT_EQ(changes, 2);
}

TEST_F(MoneyServiceTest, BankruptCheckTopsUpOnlyZeroOrLess) {
    struct Case {
        int balance;
        int after;
        int raised;
    };
    for (Case c : {Case{0, 20, 1}, Case{-5, 20, 1}, Case{1, 1, 0}, Case{500, 500, 0}}) {
        SCOPED_TRACE("balance " + std::to_string(c.balance));
        prefs().SetInt("MoneyCount", c.balance);
        changes = 0;
        MoneyService* money = MakeService();
        money->BankrotCheck();
        EXPECT_EQ(money->GetMoney(), c.after);
        EXPECT_EQ(changes, c.raised);
        // The service goes before the next balance is stored, so each case starts with one of its
        // own.
        world().DestroyImmediate(&money->gameObject());
    }
}

TEST_F(MoneyServiceTest, BankruptCheckGrantsTheLiveConfigurationsStartMoney) {
    auto* data = static_cast<GameData*>(
        &world().assets().Add("test/GameData.json", std::make_unique<GameData>()));
    data->startMoney = 35;
    data->Init();
    MoneyService* money = MakeService();
    money->BankrotCheck();
    EXPECT_EQ(money->GetMoney(), 35);
}

TEST_F(MoneyServiceTest, BalanceSaturatesInsteadOfWrapping) {
    prefs().SetInt("MoneyCount", std::numeric_limits<int>::max() - 1);
    MoneyService* money = MakeService();
    // Only 1 is left below the maximum, so a plain int addition of 10 would overflow.
    money->AddMoney(10);
    EXPECT_EQ(money->GetMoney(), std::numeric_limits<int>::max());
}

}  // namespace
