// The analytics account and the channel's account record.
#include "platform/QXAnaylitics.h"

#include "base/Array.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "platform/sdk/TalkingData.h"
#include "platform/vnSDKDelegate.h"

// Describes the player to two receivers from one reading of the game data. setAccount takes the
// device id from the analytics SDK and the hero count, honour and force from the game, registers
// id and level with the SDK, then passes accountRecord's map to the store channel. Numbers are
// sent as decimal text.
StringMap QXAnaylitics::accountRecord(const std::string& deviceId, int heroCount, int honour, int force) {
    const std::string none = "\xE6\x97\xA0"; // the channel's word for "none"
    return StringMap{
        {"account_id", deviceId},
        {"account_name", deviceId},
        {"account_level", std::to_string(heroCount)},
        {"account_age", "18"},
        {"account_balance", std::to_string(honour)},
        {"account_vip", "0"},
        {"account_party", none},
        {"account_gender", none},
        {"account_profession", none},
        {"account_friends", none},
        {"account_power", std::to_string(force)},
        {"server_id", "1"},
        {"server_name", none},
    };
}

void QXAnaylitics::setAccount() {
    const std::string id = TDCCTalkingDataGA::getDeviceId();
    GameData* data = GameData::shareData();
    engine::Array* heroes = data->getUnlockHeros();
    // A null array counts as no heroes, so the level is 0; the same number serves as level for
    // both receivers.
    const int level = heroes ? static_cast<int>(heroes->count()) : 0;
    TDCCAccount::setAccount(id.c_str())->setLevel(level);
    vnSDKDelegate::getInstance()->setAccount(
        accountRecord(id, level, data->getMer(), GameTool::getUserForceValue()));
}
