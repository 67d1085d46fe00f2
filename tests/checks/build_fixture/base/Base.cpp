int fixtureBaseValue()
{
    return 7;
}
