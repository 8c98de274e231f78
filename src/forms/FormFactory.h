#pragma once

#include <memory>
#include <utility>

namespace korva::forms {

// Creates a window and runs its creation handler once it is fully built (a base
// class cannot call an overridden FormCreate from its own constructor). Every window
// base offers created() for it. A window given a parent is owned by that parent:
// release() the pointer in that case.
template <typename Form, typename... Args>
std::unique_ptr<Form> createForm(Args &&...args)
{
    auto form = std::make_unique<Form>(std::forward<Args>(args)...);
    form->created();
    return form;
}

} // namespace korva::forms
