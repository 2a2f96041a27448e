// The bridge on Android: every call goes to the plug-in "com.quenlit.android.device.DeviceManager"
// (and "com.quenlit.android.ad.ConsentPlugin" for consent) over JNI. Built only for Android.
#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include <string>

#include "engine/os/Log.h"
#include "platform/AdPrivacy.h"
#include "platform/DeviceCallManager.h"
#include "platform/DeviceInterface.h"
#include "platform/PlatformSettings.h"
#include "platform/UrlOpener.h"

namespace {

// The environment is valid only on the thread that asks for it, so it is fetched anew and never
// kept in a member.
JNIEnv* Env() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }

// Logs and clears a pending Java exception; true when there was one.
bool Failed(JNIEnv* env, const char* what) {
  // JNI permits very few calls while an exception is pending, so this check follows the plug-in
  // calls before other work goes on.
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  engine::LogError(std::string("Plug-in call failed: ") + what);
  return true;
}

// Classes of the app are found through the activity's class loader: FindClass on a thread
// that Java did not start sees only the system classes. Returns a global reference.
jclass LoadPluginClass(const char* dottedName) {
  JNIEnv* env = Env();
  if (!env) return nullptr;
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (!activity) return nullptr;
  jclass activityClass = env->GetObjectClass(activity);
  jmethodID getLoader = env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = getLoader ? env->CallObjectMethod(activity, getLoader) : nullptr;
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  jstring name = env->NewStringUTF(dottedName);
  // loadClass takes the name with dots, whereas FindClass takes it with slashes.
  auto cls = loader && loadClass ? static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name)) : nullptr;
  jclass global = nullptr;
  // Failed comes first in the test so that a pending exception is cleared even when no class came
  // back.
  if (!Failed(env, dottedName) && cls) global = static_cast<jclass>(env->NewGlobalRef(cls));
  // Local references otherwise live until the native call returns to Java, which a long-running
  // game loop may not do for a long time.
  env->DeleteLocalRef(name);
  if (cls) env->DeleteLocalRef(cls);
  env->DeleteLocalRef(loaderClass);
  if (loader) env->DeleteLocalRef(loader);
  env->DeleteLocalRef(activityClass);
  env->DeleteLocalRef(activity);
  if (!global) engine::LogError(std::string("The plug-in class ") + dottedName + " is missing");
  return global;
}

// Copies the characters into a string of its own, since the Java buffer is released before
// returning. A null reference or a failed read gives an empty string.
std::string ToString(JNIEnv* env, jstring s) {
  if (!s) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  std::string out = chars ? chars : "";
  if (chars) env->ReleaseStringUTFChars(s, chars);
  return out;
}

}  // namespace

// Holds the plug-in's class and one object of it. If either could not be made, calls to the
// plug-in are skipped and queries answer false or an empty string, while the store links with a
// given address still open through UrlOpener.
class Device_Android : public DeviceInterface {
 public:
  static inline bool debugLogEnable = false;

  Device_Android() {
    pluginClass_ = LoadPluginClass("com.quenlit.android.device.DeviceManager");
    JNIEnv* env = Env();
    if (!pluginClass_ || !env) return;
    // The debug switch is a static method, so it can be set before the plug-in object is
    // constructed.
    if (jmethodID debug = env->GetStaticMethodID(pluginClass_, "DebugEnable", "(Z)V"))
      env->CallStaticVoidMethod(pluginClass_, debug, static_cast<jboolean>(debugLogEnable));
    Failed(env, "DebugEnable");
    jmethodID ctor = env->GetMethodID(pluginClass_, "<init>", "()V");
    jobject local = ctor ? env->NewObject(pluginClass_, ctor) : nullptr;
    if (!Failed(env, "DeviceManager()") && local) {
      // The object is used long after this constructor ends, so it needs a global reference; the
      // local one is dropped at once.
      plugin_ = env->NewGlobalRef(local);
      env->DeleteLocalRef(local);
    }
  }

  ~Device_Android() override {
    if (JNIEnv* env = Env()) {
      if (plugin_) env->DeleteGlobalRef(plugin_);
      if (pluginClass_) env->DeleteGlobalRef(pluginClass_);
    }
  }

  void PrintLog(const std::string& data) override {
    // With debugLogEnable false the text is dropped and no JNI call is made.
    if (debugLogEnable) CallString("PrintLog", data);
  }
  void InitParamater(const std::string& data) override { CallString("InitParamater", data); }
  void SendGameObjectName(const std::string& data) override {
    // Kept here even when the plug-in is not ready and the call below does nothing.
    gameObjectName = data;
    CallString("SendGameObjectName", data);
  }

  void InitSetup() override {
    const PlatformSettings& s = PlatformSettings::Get();
    SDL_version v;
    // Asks the SDL library that is running, which may differ from the headers used for the build.
    SDL_GetVersion(&v);
    const std::string runtime = "SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                                std::to_string(v.patch);
    // The five values go through the same method without a label, so only their order tells them
    // apart. Keep this order, and keep them ahead of the InitSetup call.
    InitParamater(s.fullScreenAdUnit);
    InitParamater(s.rewardedAdUnit);
    InitParamater(s.mediationKey24);
    InitParamater(s.mediationKey40);
    InitParamater(runtime);
    JNIEnv* env = Env();
    if (!Ready(env)) return;
    if (jmethodID m = env->GetMethodID(pluginClass_, "InitSetup", "()V")) env->CallVoidMethod(plugin_, m);
    Failed(env, "InitSetup");
  }

  void LoadRewardAd(int number) override { CallInt("LoadRewardAd", number); }
  void PlayRewardAd(int number) override { CallInt("PlayRewardAd", number); }

  bool isRewardAdAvailable(int number) override {
    JNIEnv* env = Env();
    if (!Ready(env)) return false;
    jmethodID m = env->GetMethodID(pluginClass_, "IsRewardAdAvailable", "(I)Z");
    const bool yes = m && env->CallBooleanMethod(plugin_, m, static_cast<jint>(number));
    // Failed is evaluated first, so an exception is cleared whatever the answer was, and it turns
    // the answer into false.
    return !Failed(env, "IsRewardAdAvailable") && yes;
  }

  // Opens the app's own store page. If the plug-in cannot give the package name, the empty string
  // makes OpenOtherGameLink do nothing.
  void OpenStoreReview() override { OpenOtherGameLink(GetPackageName()); }
  void OpenOtherGameLink(const std::string& linkAddress) override {
    if (!linkAddress.empty()) UrlOpener::Open("market://details?id=" + linkAddress);
  }
  void OpenAllOtherGameLinks() override { UrlOpener::Open(PlatformSettings::Get().developerPageMarket); }

  std::string GetPackageName() override {
    JNIEnv* env = Env();
    if (!Ready(env)) return {};
    jmethodID m = env->GetMethodID(pluginClass_, "GetPackageName", "()Ljava/lang/String;");
    auto s = m ? static_cast<jstring>(env->CallObjectMethod(plugin_, m)) : nullptr;
    // After an exception the returned reference must not be used, so the name is empty.
    if (Failed(env, "GetPackageName")) return {};
    std::string out = ToString(env, s);
    if (s) env->DeleteLocalRef(s);
    return out;
  }

  std::string gameObjectName;

 private:
  // Tests env as well, so callers can use it right after a true result without a check of their
  // own.
  bool Ready(JNIEnv* env) const { return env && pluginClass_ && plugin_; }

  // Looks the method up by name on each call. It must be an instance method that takes one String
  // and returns nothing, because the signature is part of the lookup.
  void CallString(const char* method, const std::string& arg) {
    JNIEnv* env = Env();
    if (!Ready(env)) return;
    jmethodID m = env->GetMethodID(pluginClass_, method, "(Ljava/lang/String;)V");
    jstring s = env->NewStringUTF(arg.c_str());
    if (m) env->CallVoidMethod(plugin_, m, s);
    Failed(env, method);
    env->DeleteLocalRef(s);
  }

  void CallInt(const char* method, int arg) {
    JNIEnv* env = Env();
    if (!Ready(env)) return;
    // When no method has this name and signature, the id is null and the call is skipped; the
    // lookup's own exception is then cleared and logged below.
    if (jmethodID m = env->GetMethodID(pluginClass_, method, "(I)V")) env->CallVoidMethod(plugin_, m, static_cast<jint>(arg));
    Failed(env, method);
  }

  // Both are global references owned by this object and released in its destructor.
  jclass pluginClass_ = nullptr;
  jobject plugin_ = nullptr;
};

std::unique_ptr<DeviceInterface> MakePlatformDevice() { return std::make_unique<Device_Android>(); }

// The plug-in's answers: it calls this static native method of its class with the node name
// it was given, the message name and a text. They are queued and delivered on the main thread.
extern "C" JNIEXPORT void JNICALL Java_com_quenlit_android_device_DeviceManager_nativeSendMessage(
    JNIEnv* env, jclass, jstring gameObject, jstring message, jstring /*argument*/) {
  // Answers for another node name are dropped. The expected name is the one that
  // DeviceCallManager::share sends through SendGameObjectName, and a null name reads as empty and
  // does not match.
  if (ToString(env, gameObject) != DeviceCallManager::kNodeName) return;
  // Only queues the text, since this runs on the thread the plug-in calls from and the game's
  // nodes belong to the main thread.
  DeviceCallManager::PostFromPlugin(ToString(env, message));
}
