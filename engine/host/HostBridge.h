// Calls of the host's static Java methods by class, method name and JNI signature, with
// strings, booleans and ints in and out.
//
// HostBridge is the interface; the process-wide instance is chosen by the host:
//   - NullHostBridge (the default): every method is missing; nothing happens, no result.
//   - HostBridgeRegistry: stand-ins registered in-process by the desktop host and tests.
//   - FakeHostBridge: a registry that also records every call (tests).
//   - JniHostBridge (JniHostBridge.h, when built with the JDK): real calls into a JavaVM.
// The class is looked up on every call. Class names may use '.' or '/' between parts.
// Signatures use the JNI form; parameters may be Z (boolean), I (int) and Ljava/lang/String;
// the result may also be V (void) or Ljava/lang/Object; (read as a string when it is one).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

struct HostValue {
    enum class Kind { None, Bool, Int, String };
    Kind kind = Kind::None;
    bool boolValue = false;
    int intValue = 0;
    std::string stringValue;

    static HostValue none() { return {}; }
    static HostValue ofBool(bool v) {
        HostValue h;
        h.kind = Kind::Bool;
        h.boolValue = v;
        return h;
    }
    static HostValue ofInt(int v) {
        HostValue h;
        h.kind = Kind::Int;
        h.intValue = v;
        return h;
    }
    static HostValue ofString(std::string v) {
        HostValue h;
        h.kind = Kind::String;
        h.stringValue = std::move(v);
        return h;
    }
    bool operator==(const HostValue& o) const {
        return kind == o.kind && boolValue == o.boolValue && intValue == o.intValue &&
               stringValue == o.stringValue;
    }
};

enum class HostCallStatus {
    Ok,
    NotFound,     // no such class or method (or no host at all)
    BadArguments, // unsupported signature, or arguments that do not match it
    Failed,       // the method ran and threw, or returned a value of the wrong kind
};

struct HostCallResult {
    HostCallStatus status = HostCallStatus::NotFound;
    HostValue value; // Kind::None for void methods and failures
    bool ok() const { return status == HostCallStatus::Ok; }
};

// A parsed signature: parameter kinds and the result kind (None for void).
struct HostSignature {
    std::vector<HostValue::Kind> params;
    HostValue::Kind result = HostValue::Kind::None;
    // Parses "(Ljava/lang/String;ZI)Z" and the like; false for anything outside the supported set.
    static bool parse(const std::string& signature, HostSignature* out);
    // Whether the arguments have exactly the parameter kinds.
    bool accepts(const std::vector<HostValue>& args) const;
};

class HostBridge {
  public:
    virtual ~HostBridge() = default;
    virtual const char* name() const = 0;

    virtual bool hasStaticMethod(const std::string& className, const std::string& method,
                                 const std::string& signature) = 0;
    virtual HostCallResult callStatic(const std::string& className, const std::string& method,
                                      const std::string& signature, const std::vector<HostValue>& args) = 0;

    // Conveniences: the result when the call succeeded, otherwise the fallback.
    // callStaticVoidMethod tells whether the method was found and ran.
    bool callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature, const std::vector<HostValue>& args = {});
    bool callStaticBooleanMethod(const std::string& className, const std::string& method,
                                 const std::string& signature, const std::vector<HostValue>& args = {},
                                 bool fallback = false);
    int callStaticIntMethod(const std::string& className, const std::string& method,
                            const std::string& signature, const std::vector<HostValue>& args = {},
                            int fallback = 0);
    std::string callStaticStringMethod(const std::string& className, const std::string& method,
                                       const std::string& signature, const std::vector<HostValue>& args = {},
                                       const std::string& fallback = "");

    // The process-wide bridge (NullHostBridge until the host sets one).
    static HostBridge* getInstance();
    // Takes ownership; null restores the default.
    static void setInstance(std::unique_ptr<HostBridge> bridge);
    // Test-only: back to the default.
    static void resetForTests() { setInstance(nullptr); }

    // "com.a.B" and "com/a/B" both become "com/a/B".
    static std::string normalizeClassName(const std::string& className);
};

class NullHostBridge : public HostBridge {
  public:
    const char* name() const override { return "none"; }
    bool hasStaticMethod(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    HostCallResult callStatic(const std::string&, const std::string&, const std::string&,
                              const std::vector<HostValue>&) override {
        return {};
    }
};

// Stand-ins for host classes, keyed by (class, method, signature). A stand-in gets the
// arguments (already checked against the signature) and returns the result value; a result of
// the wrong kind makes the call Failed. Stand-ins may be called from any thread.
class HostBridgeRegistry : public HostBridge {
  public:
    using StandIn = std::function<HostValue(const std::vector<HostValue>& args)>;

    const char* name() const override { return "registry"; }
    // False when the signature is not supported.
    bool registerStaticMethod(const std::string& className, const std::string& method,
                              const std::string& signature, StandIn standIn);
    void unregisterStaticMethod(const std::string& className, const std::string& method,
                                const std::string& signature);
    void clear();

    bool hasStaticMethod(const std::string& className, const std::string& method,
                         const std::string& signature) override;
    HostCallResult callStatic(const std::string& className, const std::string& method,
                              const std::string& signature, const std::vector<HostValue>& args) override;

  private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::mutex _mutex;
    std::map<Key, StandIn> _methods;
};

// One call as the fake saw it.
struct HostCall {
    std::string className; // normalized ("/" separators)
    std::string method;
    std::string signature;
    std::vector<HostValue> args;
    HostCallStatus status = HostCallStatus::NotFound;
};

// A registry that records every call (found or not) and can be scripted with fixed results.
class FakeHostBridge : public HostBridgeRegistry {
  public:
    const char* name() const override { return "fake"; }
    // The method exists and returns `result` (ignored for void methods).
    bool script(const std::string& className, const std::string& method, const std::string& signature,
                HostValue result = {});
    HostCallResult callStatic(const std::string& className, const std::string& method,
                              const std::string& signature, const std::vector<HostValue>& args) override;
    std::vector<HostCall> calls() const;
    void clearCalls();

  private:
    mutable std::mutex _callsMutex;
    std::vector<HostCall> _calls;
};

} // namespace engine
