#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

// The player's money balance, kept in the persistent store across runs.
class MoneyService final : public engine::Behaviour {
    RAGMERGE_TYPE(MoneyService)
public:
    static constexpr const char* PREFS_KEY_MONEY = "MoneyCount";

    static MoneyService* Default() { return default_.Get(); }

    void Awake() override;
    // A fresh install (or an emptied balance) starts with the start money.
    void Start() override;

    int GetMoney() const;
    // Callers pass positive amounts; the sign is not checked.
    void AddMoney(int count);
    // Never leaves the balance below 0.
    void SpendMoney(int count);
    // Tops up with the configured start money only when the balance is 0 or less.
    void BankrotCheck();
    // The same, and a player who owns no fighter and cannot afford the next one (its price
    // nextPrice) is topped up until they can: otherwise nothing could ever be bought or played.
    void BankrotCheck(bool ownsFighter, int nextPrice);

    // Raised after every change of the balance.
    engine::Event<> OnMoneyChanged;

private:
    void AddMoney100() { AddMoney(100); }
    void AddMoney1000() { AddMoney(1000); }

    static inline engine::Ref<MoneyService> default_;
};
