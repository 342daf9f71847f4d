#include "win/ExceptionHandler.h"

#include <exception>

#include "win/Exceptions.h"
#include "win/Texts.h"

std::string CurrentExceptionMessage() {
  try {
    throw;
  } catch (const Exception& error) {
    return error.Message();
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return kUnknownExceptionText;
  }
}
