// Registry of the hooks into the subsystems built on the foundation.
#include "foundation/FoundationHooks.h"

namespace {
// Holds one hook pointer per subsystem, null until its setter runs; a setter replaces the pointer
// without deleting the old object, so the owner must set null before destroying a registered hook.
AchievementRecordsHook* gAchievements = nullptr;
StoryRecordsHook* gStories = nullptr;
AudioShortcutsHook* gAudio = nullptr;
} // namespace

AchievementRecordsHook* FoundationHooks::achievements() {
    return gAchievements;
}
StoryRecordsHook* FoundationHooks::stories() {
    return gStories;
}
AudioShortcutsHook* FoundationHooks::audio() {
    return gAudio;
}
void FoundationHooks::setAchievements(AchievementRecordsHook* hook) {
    gAchievements = hook;
}
void FoundationHooks::setStories(StoryRecordsHook* hook) {
    gStories = hook;
}
void FoundationHooks::setAudio(AudioShortcutsHook* hook) {
    gAudio = hook;
}
