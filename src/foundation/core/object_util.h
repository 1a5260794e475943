/// Destroying objects and asking whether they are still there, in the words of the game's code.
#pragma once

#include "engine_api/objects/object.h"

namespace sitework {

class ObjectUtil {
public:
    /// At the end of the frame.
    static void Destroy(Ref<Object> object) { sitework::Destroy(object); }
    static void DestroyComponent(Ref<Object> component) { sitework::Destroy(component); }
    static void DestroyImmediate(Ref<Object> object) { sitework::DestroyImmediate(object); }

    /// True for none and for an object that has been destroyed.
    template <class T>
    static bool IsNull(const Ref<T>& object) {
        return !object;
    }
    /// True only for none: a destroyed object still counts.
    template <class T>
    static bool IsNullReference(const Ref<T>& object) {
        return !object.Id().IsSet();
    }
};

} // namespace sitework
