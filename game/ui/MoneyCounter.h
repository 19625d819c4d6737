#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichTextLabel.h"

// Keeps its label in step with the balance: the number with the coin sprite after or before.
// Refreshes on every enable, so a counter hidden while the balance changed is right when shown.
class MoneyCounter final : public engine::Behaviour {
    RAGMERGE_TYPE(MoneyCounter)
public:
    bool _coinRight = true;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void HandleOnMoneyUpdated();
    // The label text for a balance.
    static std::string Format(int money, bool coinRight);

private:
    engine::Ref<engine::RichTextLabel> _tmp;
    engine::ScopedConnection moneyChanged_;
};
