// The host bridge over JNI: looks the class and static method up on every call (as a missing
// method on a device must simply read as "not found"), converts the arguments, calls, reads
// the result back and deletes every local reference it made. Java exceptions are cleared and
// reported as Failed. Works from any thread: unknown threads are attached to the VM.
#pragma once

#include "host/HostBridge.h"

namespace engine {

class JniHostBridge : public HostBridge {
  public:
    const char* name() const override { return "jni"; }
    bool hasStaticMethod(const std::string& className, const std::string& method,
                         const std::string& signature) override;
    HostCallResult callStatic(const std::string& className, const std::string& method,
                              const std::string& signature, const std::vector<HostValue>& args) override;
};

} // namespace engine
