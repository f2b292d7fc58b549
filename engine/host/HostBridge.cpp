// Signature parsing, the process-wide bridge, and the registry and fake implementations.
#include "host/HostBridge.h"

#include "base/Log.h"

namespace engine {

namespace {

std::unique_ptr<HostBridge>& instanceSlot() {
    static std::unique_ptr<HostBridge> slot;
    return slot;
}

// Reads one type at `pos`; void and Object are allowed only in the result position.
bool parseType(const std::string& sig, std::size_t& pos, bool isResult, HostValue::Kind* kind) {
    // Covers signatures cut short, such as "(I)", where nothing follows the parenthesis. pos moves
    // only when a type was read.
    if (pos >= sig.size()) return false;
    char c = sig[pos];
    if (c == 'Z') {
        *kind = HostValue::Kind::Bool;
        ++pos;
        return true;
    }
    if (c == 'I') {
        *kind = HostValue::Kind::Int;
        ++pos;
        return true;
    }
    if (c == 'V' && isResult) {
        *kind = HostValue::Kind::None;
        ++pos;
        return true;
    }
    if (c == 'L') {
        // For "Ljava/lang/String;" at pos 0 the semicolon is at 17, so the 16 characters between
        // are taken as the type and pos becomes 18.
        std::size_t end = sig.find(';', pos);
        if (end == std::string::npos) return false;
        std::string type = sig.substr(pos + 1, end - pos - 1);
        // An Object result is given kind String, so callers read it with callStaticStringMethod.
        if (type != "java/lang/String" && !(isResult && type == "java/lang/Object")) return false;
        *kind = HostValue::Kind::String;
        pos = end + 1;
        return true;
    }
    // Other JNI types, such as J, D or arrays starting with '[', are refused.
    return false;
}

} // namespace

bool HostSignature::parse(const std::string& signature, HostSignature* out) {
    HostSignature sig;
    if (signature.empty() || signature[0] != '(') return false;
    std::size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        HostValue::Kind kind;
        if (!parseType(signature, pos, false, &kind)) return false;
        sig.params.push_back(kind);
    }
    // The loop ran off the end without finding ')'.
    if (pos >= signature.size()) return false;
    ++pos; // ')'
    // The position check refuses trailing text, as in "(I)VV".
    if (!parseType(signature, pos, true, &sig.result) || pos != signature.size()) return false;
    if (out) *out = std::move(sig);
    return true;
}

// Kinds must match one for one with no conversion: a Bool is not accepted where an Int is
// declared.
bool HostSignature::accepts(const std::vector<HostValue>& args) const {
    if (args.size() != params.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].kind != params[i]) return false;
    }
    return true;
}

std::string HostBridge::normalizeClassName(const std::string& className) {
    std::string out = className;
    for (auto& c : out) {
        if (c == '.') c = '/';
    }
    return out;
}

// An empty slot is filled here, so the result is never null. The slot keeps ownership, and the
// pointer holds only until the next setInstance.
HostBridge* HostBridge::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<NullHostBridge>();
    return slot.get();
}

// Destroys the previous bridge at once, so nobody may still be using a pointer to it. Null just
// empties the slot; getInstance then refills it with the default.
void HostBridge::setInstance(std::unique_ptr<HostBridge> bridge) {
    instanceSlot() = std::move(bridge);
}

bool HostBridge::callStaticVoidMethod(const std::string& className, const std::string& method,
                                      const std::string& signature, const std::vector<HostValue>& args) {
    // Any returned value is dropped, so a method with a non-void signature works here too.
    return callStatic(className, method, signature, args).ok();
}

bool HostBridge::callStaticBooleanMethod(const std::string& className, const std::string& method,
                                         const std::string& signature, const std::vector<HostValue>& args,
                                         bool fallback) {
    HostCallResult r = callStatic(className, method, signature, args);
    // The kind is checked as well as the status: calling a "()I" method through this helper gives
    // the fallback, not the unset boolValue. The int and string helpers follow the same rule.
    return r.ok() && r.value.kind == HostValue::Kind::Bool ? r.value.boolValue : fallback;
}

int HostBridge::callStaticIntMethod(const std::string& className, const std::string& method,
                                    const std::string& signature, const std::vector<HostValue>& args,
                                    int fallback) {
    HostCallResult r = callStatic(className, method, signature, args);
    return r.ok() && r.value.kind == HostValue::Kind::Int ? r.value.intValue : fallback;
}

std::string HostBridge::callStaticStringMethod(const std::string& className, const std::string& method,
                                               const std::string& signature,
                                               const std::vector<HostValue>& args,
                                               const std::string& fallback) {
    HostCallResult r = callStatic(className, method, signature, args);
    return r.ok() && r.value.kind == HostValue::Kind::String ? r.value.stringValue : fallback;
}

bool HostBridgeRegistry::registerStaticMethod(const std::string& className, const std::string& method,
                                              const std::string& signature, StandIn standIn) {
    // An empty std::function would throw when called, so it is refused here along with unsupported
    // signatures.
    if (!HostSignature::parse(signature, nullptr) || !standIn) {
        log(LogLevel::Warning, "host", "cannot register " + className + "." + method + " " + signature);
        return false;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _methods[Key{normalizeClassName(className), method, signature}] = std::move(standIn);
    return true;
}

void HostBridgeRegistry::unregisterStaticMethod(const std::string& className, const std::string& method,
                                                const std::string& signature) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Erasing a key that was never registered does nothing.
    _methods.erase(Key{normalizeClassName(className), method, signature});
}

void HostBridgeRegistry::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _methods.clear();
}

bool HostBridgeRegistry::hasStaticMethod(const std::string& className, const std::string& method,
                                         const std::string& signature) {
    std::lock_guard<std::mutex> lock(_mutex);
    return _methods.count(Key{normalizeClassName(className), method, signature}) > 0;
}

HostCallResult HostBridgeRegistry::callStatic(const std::string& className, const std::string& method,
                                              const std::string& signature,
                                              const std::vector<HostValue>& args) {
    HostCallResult result;
    StandIn standIn;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _methods.find(Key{normalizeClassName(className), method, signature});
        if (it == _methods.end()) return result; // NotFound
        standIn = it->second;                    // called without the lock: a stand-in may register others
    }
    HostSignature sig;
    // The return value can be ignored: the key was found, and registerStaticMethod stores only
    // signatures that parse.
    HostSignature::parse(signature, &sig);
    if (!sig.accepts(args)) {
        log(LogLevel::Warning, "host", "arguments do not match " + method + signature);
        result.status = HostCallStatus::BadArguments;
        return result;
    }
    HostValue value = standIn(args);
    if (sig.result == HostValue::Kind::None) {
        result.status = HostCallStatus::Ok;
        return result;
    }
    // On a mismatch the value is not copied out, so a Failed result carries nothing a caller could
    // mistake for data.
    if (value.kind != sig.result) {
        log(LogLevel::Warning, "host", "stand-in for " + method + signature + " returned the wrong kind");
        result.status = HostCallStatus::Failed;
        return result;
    }
    result.status = HostCallStatus::Ok;
    result.value = std::move(value);
    return result;
}

bool FakeHostBridge::script(const std::string& className, const std::string& method,
                            const std::string& signature, HostValue result) {
    // The lambda owns a copy of the result and returns a fresh one per call. A default result has
    // kind None, so for a non-void signature each call ends as Failed.
    return registerStaticMethod(className, method, signature,
                                [result](const std::vector<HostValue>&) { return result; });
}

HostCallResult FakeHostBridge::callStatic(const std::string& className, const std::string& method,
                                          const std::string& signature, const std::vector<HostValue>& args) {
    // The qualified name runs the registry's version; a plain callStatic would call this override
    // again without end.
    HostCallResult r = HostBridgeRegistry::callStatic(className, method, signature, args);
    std::lock_guard<std::mutex> lock(_callsMutex);
    _calls.push_back(HostCall{normalizeClassName(className), method, signature, args, r.status});
    return r;
}

std::vector<HostCall> FakeHostBridge::calls() const {
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // recording.
    std::lock_guard<std::mutex> lock(_callsMutex);
    return _calls;
}

// Forgets the recorded calls only; scripted methods stay registered.
void FakeHostBridge::clearCalls() {
    std::lock_guard<std::mutex> lock(_callsMutex);
    _calls.clear();
}

} // namespace engine
