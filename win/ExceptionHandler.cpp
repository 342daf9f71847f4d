#include "win/ExceptionHandler.h"

#include <exception>
#include <new>

#include "win/Exceptions.h"
#include "win/Texts.h"

std::string CurrentExceptionMessage() {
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
