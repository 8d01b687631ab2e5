<?xml version="1.0" encoding="UTF-8"?>
<!-- The runner's DBUtils class: creates the scale and goal records a published test needs. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="utf-8"/>

  <!-- The converter blanks the first and the last line: "<?php" and "?>" only frame the class. -->
  <xsl:template match="/test">
    <xsl:text>&lt;?php&#10;</xsl:text>
    <xsl:text>class DBUtils {&#10;</xsl:text>
    <xsl:text>    public static function add_scale($controller, $name, $caption)&#10;</xsl:text>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:text>        $scale = $controller->ScaleProvider->get_scale_by_name($name);&#10;</xsl:text>
    <xsl:text>        if (isset($scale)) {&#10;</xsl:text>
    <xsl:text>            return $scale;&#10;</xsl:text>
    <xsl:text>        }&#10;</xsl:text>
    <xsl:text>        $scale = new Scale();&#10;</xsl:text>
    <xsl:text>        $scale->name = $name;&#10;</xsl:text>
    <xsl:text>        $scale->caption = $caption;&#10;</xsl:text>
    <xsl:text>        $scale->save();&#10;</xsl:text>
    <xsl:text>        return $scale;&#10;</xsl:text>
    <xsl:text>    }&#10;&#10;</xsl:text>

    <xsl:text>    public static function init_scales($controller)&#10;</xsl:text>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:for-each select="scale">
      <xsl:text>        DBUtils::add_scale($controller, "</xsl:text>
      <xsl:call-template name="escape">
        <xsl:with-param name="text" select="@name"/>
      </xsl:call-template>
      <xsl:text>", "</xsl:text>
      <xsl:call-template name="escape">
        <xsl:with-param name="text" select="@caption"/>
      </xsl:call-template>
      <xsl:text>");&#10;</xsl:text>
    </xsl:for-each>
    <xsl:text>    }&#10;&#10;</xsl:text>

    <xsl:text>    public static function add_goal($controller, $name, $caption, $parent)&#10;</xsl:text>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:text>        $goal = $controller->GoalProvider->get_goal_by_name($name);&#10;</xsl:text>
    <xsl:text>        if (isset($goal)) {&#10;</xsl:text>
    <xsl:text>            return $goal;&#10;</xsl:text>
    <xsl:text>        }&#10;</xsl:text>
    <xsl:text>        $goal = new Goal();&#10;</xsl:text>
    <xsl:text>        $goal->name = $name;&#10;</xsl:text>
    <xsl:text>        $goal->caption = $caption;&#10;</xsl:text>
    <xsl:text>        $goal->parent = $parent;&#10;</xsl:text>
    <xsl:text>        $goal->save();&#10;</xsl:text>
    <xsl:text>        return $goal;&#10;</xsl:text>
    <xsl:text>    }&#10;&#10;</xsl:text>

    <xsl:text>    public static function init_goals($controller)&#10;</xsl:text>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:for-each select="goalgroup">
      <xsl:text>        $goal = </xsl:text>
      <xsl:call-template name="add-goal">
        <xsl:with-param name="parent" select="'null'"/>
      </xsl:call-template>
      <xsl:for-each select="goal">
        <xsl:text>        </xsl:text>
        <xsl:call-template name="add-goal">
          <xsl:with-param name="parent" select="'$goal'"/>
        </xsl:call-template>
      </xsl:for-each>
    </xsl:for-each>
    <xsl:for-each select="goal">
      <xsl:text>        </xsl:text>
      <xsl:call-template name="add-goal">
        <xsl:with-param name="parent" select="'null'"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:text>    }&#10;</xsl:text>
    <xsl:text>}&#10;</xsl:text>
    <xsl:text>?&gt;</xsl:text>
  </xsl:template>

  <!-- One add_goal call for the goal or goal group in context, ending its line. -->
  <xsl:template name="add-goal">
    <xsl:param name="parent"/>
    <xsl:text>DBUtils::add_goal($controller, "</xsl:text>
    <xsl:call-template name="escape">
      <xsl:with-param name="text" select="@name"/>
    </xsl:call-template>
    <xsl:text>", "</xsl:text>
    <xsl:call-template name="escape">
      <xsl:with-param name="text" select="@caption"/>
    </xsl:call-template>
    <xsl:text>", </xsl:text>
    <xsl:value-of select="$parent"/>
    <xsl:text>);&#10;</xsl:text>
  </xsl:template>

  <!-- A text put inside a PHP string literal as data: the backslash and the literal's own quote
       would end or change the literal, so both get a backslash. "$" stays as it is, so the
       runner's variables still interpolate in double-quoted texts. -->
  <xsl:template name="escape">
    <xsl:param name="text"/>
    <xsl:param name="quote" select="'&quot;'"/>
    <xsl:variable name="backslashes">
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="string($text)"/>
        <xsl:with-param name="from" select="'\'"/>
        <xsl:with-param name="to" select="'\\'"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:call-template name="replace">
      <xsl:with-param name="text" select="string($backslashes)"/>
      <xsl:with-param name="from" select="$quote"/>
      <xsl:with-param name="to" select="concat('\', $quote)"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Every occurrence of the single character "from" replaced by "to". A long text is halved
       first (a single character cannot be cut in two), so neither the recursion depth nor the
       copying grows faster than the text: a text full of quotes cannot exhaust libxslt's depth. -->
  <xsl:template name="replace">
    <xsl:param name="text"/>
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, $from))">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:when test="string-length($text) &gt; 64">
        <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring($text, 1, $half)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring($text, $half + 1)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="substring-before($text, $from)"/>
        <xsl:value-of select="$to"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring-after($text, $from)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
