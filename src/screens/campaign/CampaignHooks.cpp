// The registry of the campaign screens' hooks.
#include "screens/campaign/CampaignHooks.h"

// Keeps one registry, built on the first get() and shared by its callers, and tests a hook before
// running it, because calling an empty std::function throws.
CampaignHooks& CampaignHooks::get() {
    static CampaignHooks hooks;
    return hooks;
}

void CampaignHooks::resetForTests() {
    get() = CampaignHooks();
}

engine::Node* CampaignHooks::shopView() {
    return get().createShopView ? get().createShopView() : nullptr;
}

engine::Node* CampaignHooks::proInfoView(int slot) {
    return get().createProInfoView ? get().createProInfoView(slot) : nullptr;
}

engine::Node* CampaignHooks::marketView(int city) {
    return get().createMarketView ? get().createMarketView(city) : nullptr;
}

// Pass a member of get(); an unfilled one gives null.
engine::Scene* CampaignHooks::call(const std::function<engine::Scene*()>& factory) {
    return factory ? factory() : nullptr;
}
