#include "win/ExceptionHandler.h"

#include <exception>
#include <new>

#include "win/Exceptions.h"
#include "win/Texts.h"

std::string_view CurrentExceptionMessage() noexcept {
  // The rethrown exception is the one being handled: it lives on until the
  // caller's catch block ends, and the texts with it.
  try {
    throw;
  } catch (const Exception& error) {
    return error.Message();
  } catch (const std::bad_alloc&) {
    return kOutOfMemoryText;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return kUnknownExceptionText;
  }
}
